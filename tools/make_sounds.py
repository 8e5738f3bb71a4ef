#!/usr/bin/env python3
"""Writes every sound of the game and its two music loops into assets/audio/ as 16-bit mono WAV,
synthesised here from waveforms and noise shaped by envelopes, and the sound bank that names
them (assets/data/sounds.json: file, group, voice limit, minimum gap, volume). Change a recipe
below and run it again from the repository root: python3 tools/make_sounds.py
"""
import math
import os
import random
import struct
import wave

from prefab_writer import write

RATE = 22050
OUT = "assets/audio"
BANK = "assets/data/sounds.json"
rng = random.Random(14)


# ---- building blocks: each returns a list of floats in -1..1 ----

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq, seconds, wave_kind="sine", freq_end=None, vibrato=0.0):
    """A tone whose frequency glides from freq to freq_end (exponentially)."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    freq_end = freq if freq_end is None else freq_end
    for i in range(n):
        t = i / max(n - 1, 1)
        f = freq * (freq_end / freq) ** t
        if vibrato:
            f *= 1.0 + 0.02 * math.sin(2 * math.pi * vibrato * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if wave_kind == "sine":
            v = math.sin(2 * math.pi * p)
        elif wave_kind == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif wave_kind == "saw":
            v = 2.0 * p - 1.0
        else:  # triangle
            v = 4.0 * abs(p - 0.5) - 1.0
        out.append(v)
    return out


def noise(seconds, smooth=0.0):
    """White noise; smooth in 0..1 low-passes it (a rumble instead of a hiss)."""
    out = []
    last = 0.0
    for _ in range(int(seconds * RATE)):
        last = last * smooth + rng.uniform(-1, 1) * (1 - smooth)
        out.append(last)
    if smooth:
        peak = max(1e-6, max(abs(v) for v in out))
        out = [v / peak for v in out]
    return out


def envelope(samples, attack=0.005, decay=None, release=0.05, sustain=1.0):
    """Attack to full, optional exponential decay towards sustain, linear release at the end."""
    n = len(samples)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i, v in enumerate(samples):
        g = min(1.0, i / a)
        if decay:
            g *= sustain + (1 - sustain) * math.exp(-(i / RATE) / decay)
        if i > n - r:
            g *= (n - i) / r
        out.append(v * g)
    return out


def mix(*parts):
    n = max(len(p) for p, _ in parts)
    out = [0.0] * n
    for p, gain in parts:
        for i, v in enumerate(p):
            out[i] += v * gain
    return out


def at(samples, seconds, total):
    """Places samples at a time within a buffer of `total` seconds."""
    out = [0.0] * int(total * RATE)
    start = int(seconds * RATE)
    for i, v in enumerate(samples):
        if start + i < len(out):
            out[start + i] += v
    return out


def crush(samples, steps):
    return [round(v * steps) / steps for v in samples]


def normalise(samples, peak=0.85):
    m = max(1e-6, max(abs(v) for v in samples))
    return [v * peak / m for v in samples]


def note(n):
    """Frequency of a note number (69 = A4)."""
    return 440.0 * 2 ** ((n - 69) / 12)


# ---- the sounds ----

def tap():
    thump = envelope(tone(160, 0.18, "sine", 55), decay=0.05, release=0.04)
    air = envelope(noise(0.12, 0.6), decay=0.03, release=0.03)
    return mix((thump, 0.9), (air, 0.35))


def kill_push():
    pop = envelope(tone(520, 0.12, "triangle", 140), decay=0.03, release=0.03)
    thud = envelope(noise(0.15, 0.85), decay=0.04, release=0.05)
    return mix((pop, 0.7), (thud, 0.6))


def kill_slice():
    swish = envelope(noise(0.16, 0.2), attack=0.03, decay=0.05, release=0.06)
    ting = envelope(tone(2400, 0.25, "sine", 2300), decay=0.07, release=0.05)
    return mix((swish, 0.5), (at(ting, 0.05, 0.3), 0.4))


def kill_burn():
    roar = envelope(noise(0.45, 0.75), attack=0.04, decay=0.18, release=0.15)
    crackle = [v if rng.random() < 0.03 else 0.0 for v in noise(0.45)]
    return mix((roar, 0.7), (crackle, 0.6))


def kill_zap():
    buzz = envelope(crush(tone(90, 0.3, "saw", 60, vibrato=30), 6), decay=0.1, release=0.08)
    spark = envelope(noise(0.08), decay=0.02, release=0.02)
    return mix((buzz, 0.6), (spark, 0.5))


def attack(kind):
    if kind == "baseball_bat":
        return envelope(noise(0.22, 0.3), attack=0.06, decay=0.06, release=0.06)
    if kind == "flamethrower":
        return envelope(noise(0.6, 0.7), attack=0.08, decay=0.3, release=0.2)
    if kind == "lazer_gun":
        return envelope(tone(1800, 0.25, "square", 300), decay=0.08, release=0.05)
    if kind == "bubble_gun":
        blips = [envelope(tone(600 + 180 * i, 0.06, "sine", 900 + 180 * i), release=0.02) for i in range(3)]
        return mix(*[(at(b, 0.07 * i, 0.3), 0.6) for i, b in enumerate(blips)])
    if kind == "poo":
        return envelope(tone(120, 0.3, "triangle", 60, vibrato=14), decay=0.1, release=0.08)
    if kind == "glove":
        return mix((envelope(noise(0.1, 0.5), decay=0.02), 0.7), (envelope(tone(200, 0.12, "sine", 90), decay=0.04), 0.7))
    if kind == "hammer":
        clang = mix((tone(310, 0.5), 0.5), (tone(737, 0.5), 0.3), (tone(1180, 0.5), 0.2))
        return mix((envelope(clang, decay=0.12, release=0.1), 0.8), (envelope(noise(0.05), decay=0.01), 0.5))
    if kind == "saw":
        return envelope(crush(tone(420, 0.4, "saw", 460, vibrato=40), 8), attack=0.02, decay=0.2, release=0.1)
    if kind == "tesla":
        return envelope(crush(mix((noise(0.35, 0.1), 0.5), (tone(120, 0.35, "square"), 0.4)), 5), decay=0.12, release=0.06)
    if kind == "superman":
        return envelope(mix((tone(300, 0.45, "saw", 900), 0.4), (noise(0.45, 0.5), 0.5)), attack=0.1, release=0.15)
    raise ValueError(kind)


def shredder():
    grind = envelope(crush(mix((noise(0.5, 0.8), 0.6), (tone(70, 0.5, "square", 55), 0.4)), 6), decay=0.2, release=0.15)
    return grind


def star_lost():
    a = envelope(tone(note(76), 0.16, "square"), release=0.03)
    b = envelope(tone(note(70), 0.35, "square", note(66)), decay=0.15, release=0.1)
    return mix((at(a, 0, 0.55), 0.35), (at(b, 0.15, 0.55), 0.35))


def card_offer():
    notes = [note(n) for n in (72, 76, 79, 84)]
    parts = [(at(envelope(tone(f, 0.25), decay=0.08, release=0.06), 0.05 * i, 0.5), 0.35) for i, f in enumerate(notes)]
    return mix(*parts)


def card_pick():
    click = envelope(noise(0.02), release=0.01)
    chime = envelope(mix((tone(note(84), 0.3), 0.5), (tone(note(91), 0.3), 0.3)), decay=0.08, release=0.08)
    return mix((at(click, 0, 0.35), 0.5), (at(chime, 0.01, 0.35), 0.6))


def post_rise():
    return envelope(mix((tone(110, 0.5, "saw", 330), 0.35), (noise(0.5, 0.9), 0.4)), attack=0.1, release=0.15)


def trap_placed():
    clunk = envelope(tone(180, 0.18, "square", 90), decay=0.04, release=0.04)
    ding = envelope(tone(note(81), 0.3), decay=0.1, release=0.08)
    return mix((at(clunk, 0, 0.35), 0.5), (at(ding, 0.05, 0.35), 0.35))


def coin():
    a = envelope(tone(note(88), 0.07, "square"), release=0.01)
    b = envelope(tone(note(93), 0.2, "square"), decay=0.07, release=0.05)
    return mix((at(a, 0, 0.28), 0.25), (at(b, 0.06, 0.28), 0.25))


def count_up():
    return envelope(tone(note(96), 0.04, "triangle"), release=0.015)


def shop_buy():
    notes = [note(n) for n in (79, 84, 88)]
    parts = [(at(envelope(tone(f, 0.2, "triangle"), decay=0.08, release=0.05), 0.07 * i, 0.45), 0.45) for i, f in enumerate(notes)]
    parts.append((at(envelope(noise(0.06, 0.2), decay=0.02), 0, 0.45), 0.3))
    return mix(*parts)


def button():
    return mix((envelope(tone(1200, 0.05, "triangle", 800), release=0.02), 0.5), (envelope(noise(0.015), release=0.008), 0.3))


def fanfare(steps, length):
    parts = []
    for start, n, dur in steps:
        voice = mix((tone(note(n), dur, "square"), 0.4), (tone(note(n - 12), dur, "triangle"), 0.4))
        parts.append((at(envelope(voice, decay=dur * 0.6, sustain=0.4, release=0.05), start, length), 0.5))
    return mix(*parts)


def victory():
    return fanfare([(0.0, 72, 0.14), (0.14, 76, 0.14), (0.28, 79, 0.14), (0.42, 84, 0.6)], 1.1)


def defeat():
    return fanfare([(0.0, 67, 0.25), (0.25, 63, 0.25), (0.5, 60, 0.7)], 1.3)


def music(progression, bpm, lead_pattern, bass_kind):
    """A loop of bars: a bass on the chord root, an arpeggio on the chord, a kick and hats."""
    beat = 60.0 / bpm
    bar = 4 * beat
    total = bar * len(progression)
    tracks = []
    for b, chord in enumerate(progression):
        t0 = b * bar
        for q in range(4):
            bass = envelope(tone(note(chord[0] - 24), beat * 0.9, bass_kind), decay=beat * 0.5, sustain=0.3, release=0.03)
            tracks.append((at(bass, t0 + q * beat, total), 0.35))
            kick = envelope(tone(120, 0.12, "sine", 45), decay=0.04, release=0.02)
            if q % 2 == 0:
                tracks.append((at(kick, t0 + q * beat, total), 0.5))
            hat = envelope(noise(0.04), decay=0.01, release=0.01)
            tracks.append((at(hat, t0 + q * beat + beat / 2, total), 0.12))
        for s, step in enumerate(lead_pattern):
            if step is None:
                continue
            n = chord[step % len(chord)] + 12 * (step // len(chord))
            lead = envelope(tone(note(n), beat * 0.45, "triangle"), decay=beat * 0.3, release=0.02)
            tracks.append((at(lead, t0 + s * beat / 2, total), 0.22))
    return mix(*tracks)


def music_level():
    progression = [(57, 60, 64), (53, 57, 60), (60, 64, 67), (55, 59, 62)] * 2  # Am F C G
    return music(progression, 128, [0, 1, 2, 1, 3, 2, 1, 2], "square")


def music_finish():
    progression = [(60, 64, 67), (65, 69, 72), (67, 71, 74), (60, 64, 67)]  # C F G C
    return music(progression, 100, [0, 2, 1, 3, None, 2, 4, None], "triangle")


# name: (recipe, group, voices, minimum gap, volume)
SOUNDS = {
    "tap": (tap, "Game", 2, 0.06, 0.8),
    "kill_push": (kill_push, "Game", 3, 0.06, 0.7),
    "kill_slice": (kill_slice, "Game", 3, 0.06, 0.7),
    "kill_burn": (kill_burn, "Game", 2, 0.1, 0.7),
    "kill_zap": (kill_zap, "Game", 2, 0.1, 0.7),
    "shredder": (shredder, "Game", 2, 0.15, 0.8),
    "star_lost": (star_lost, "Game", 1, 0.3, 0.9),
    "card_offer": (card_offer, "Interface", 1, 0.2, 0.7),
    "card_pick": (card_pick, "Interface", 1, 0.1, 0.8),
    "post_rise": (post_rise, "Interface", 1, 0.2, 0.6),
    "trap_placed": (trap_placed, "Interface", 1, 0.1, 0.8),
    "coin": (coin, "Interface", 3, 0.05, 0.5),
    "count_up": (count_up, "Interface", 1, 0.05, 0.4),
    "shop_buy": (shop_buy, "Interface", 1, 0.1, 0.8),
    "button": (button, "Interface", 2, 0.05, 0.6),
    "victory": (victory, "Interface", 1, 1.0, 0.9),
    "defeat": (defeat, "Interface", 1, 1.0, 0.9),
    "music_level": (music_level, "Music", 1, 0.0, 0.45),
    "music_finish": (music_finish, "Music", 1, 0.0, 0.45),
}
for _kind in ("baseball_bat", "flamethrower", "lazer_gun", "bubble_gun", "poo", "glove", "hammer", "saw", "tesla",
              "superman"):
    SOUNDS["attack_" + _kind] = ((lambda k=_kind: attack(k)), "Game", 2, 0.08, 0.5)


def write_wav(path, samples):
    samples = normalise(samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples))


def main():
    os.makedirs(OUT, exist_ok=True)
    bank = {"#": "Written by tools/make_sounds.py. Group Game pauses with the game at speed 0; Interface plays in "
                 "real time; Music loops. maxVoices and minGap (real seconds) keep bursts of one sound from "
                 "stacking into noise.",
            "Sounds": []}
    for name, (recipe, group, voices, gap, volume) in SOUNDS.items():
        rng.seed(name)
        write_wav(os.path.join(OUT, name + ".wav"), recipe())
        bank["Sounds"].append({"Name": name, "File": "audio/" + name + ".wav", "Group": group, "MaxVoices": voices,
                               "MinGap": gap, "Volume": volume})
    write(BANK, bank)
    print(f"wrote {len(SOUNDS)} sounds into {OUT}/ and {BANK}")


if __name__ == "__main__":
    main()

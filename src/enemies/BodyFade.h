#pragma once
// The fade of a dead body: every material of the renderer keeps its colour and goes from opaque
// to clear along an easing curve, on game or real time. The routine ends when the body is clear;
// the caller then gives the body back to its pool.

#include "platform/math/EasingCurve.h"
#include "platform/time/Routine.h"

namespace tl {

class Engine;
class PartsRenderer;

// `curve` must outlive the routine (a field of the fading component).
Routine FadeBody(const Engine& engine, PartsRenderer* renderer, float duration, const EasingCurve& curve,
                 bool realTime);

} // namespace tl

// The Animator component in real frames: clip events on loops, cross-fades, playing at a
// normalised time, rebinding, a disabled animator, time scale 0, and load errors of its asset.

#include "platform/animation/Animator.h"
#include "platform/animation/AnimationLoader.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/RegisterAnimationTypes.h"
#include "platform/scene/SceneLoader.h"
#include "support/TestEngine.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include <string>
#include <vector>

namespace tl {
namespace {

// Clip events reach this component by the method names registered in Reflect. Each call is
// appended as text with its argument, so a test can check order, number and arguments together.
struct EventProbe : Component {
    std::vector<std::string> calls;
    void OnIdleLoop() { calls.push_back("idle"); }
    void OnStep(int foot) { calls.push_back("step" + std::to_string(foot)); }
    void OnDead(const std::string& how) { calls.push_back("dead:" + how); }
    static void Reflect(TypeBuilder<EventProbe>& t) {
        t.Method("OnIdleLoop", &EventProbe::OnIdleLoop)
            .Method("OnStep", &EventProbe::OnStep)
            .Method("OnDead", &EventProbe::OnDead);
    }
    // Matches the whole recorded string, argument included: "step1" does not count a "step2", and
    // "dead" alone would find nothing.
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

// One simulated frame in seconds. The tests turn frame counts into clip time with it: 30 frames
// are 0.5 s, 210 are 3.5 s.
constexpr float FRAME = 1.0f / 60.0f;

// Loads the walker scene afresh for each test. The raw pointers are borrowed from the scene inside
// `t`, so they are usable only while `t` lives.
struct AnimatorFrames : ::testing::Test {
    AnimatorFrames() {
        // Both registrations come before the load, because the scene file refers to component
        // types by name.
        RegisterAnimationTypes();
        TypeRegistry::Global().Add<EventProbe>("EventProbe");
        const auto error = SceneLoader(t.scene(), t.engine.Assets()).LoadScene("animation/walker.scene.json");
        // EXPECT rather than ASSERT, since a fatal assertion returns from the function and cannot
        // be used in a constructor.
        EXPECT_FALSE(error) << error->Message();
        walker = t.scene().FindObject("Walker");
        body = t.scene().FindObject("Walker/Body");
        animator = walker->Get<Animator>();
        probe = walker->Get<EventProbe>();
    }
    float BodyY() const { return body->GetTransform().LocalPosition().y; }

    test::TestEngine t;
    SceneObject* walker = nullptr;
    SceneObject* body = nullptr;
    Animator* animator = nullptr;
    EventProbe* probe = nullptr;
};

// An off-screen walker waits three frames in four without advancing; set the same parameters
// on the same frames as a near one, it leaves Idle, cross-fades to Run, runs, dies and fires its
// events at the same times to the bit: reading its state brings it up to date first.
TEST_F(AnimatorFrames, AWaitingAnimatorKeepsTheSameTimesThroughFadesAndChanges) {
    SceneObject* off = t.scene().Clone(*walker, nullptr);
    walker->GetTransform().SetPosition({0, 0, 5});
    off->GetTransform().SetPosition({60, 0, 5});
    AnimationSystem& system = t.scene().System<AnimationSystem>();
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    system.SetViewer(glm::vec3(0.0f),
                     glm::perspective(glm::radians(60.0f), 9.0f / 16.0f, 0.3f, 200.0f) * view);
    Animator* waiting = off->Get<Animator>();
    for (Animator* a : {animator, waiting})
        a->SetThinWhenFar(true);
    struct Change {
        int frame;
        const char* parameter; // a float, or the trigger "Die"
        float value;
    };
    const Change changes[] = {{5, "Speed", 1.0f},
                              {31, "RunSpeed", 1.7f},
                              {57, "Speed", 0.0f},
                              {64, "Speed", 2.0f},
                              {90, "Die", 0.0f}};
    int compared = 0;
    for (int frame = 0; frame < 160; ++frame) {
        for (const Change& c : changes) {
            if (c.frame != frame) continue;
            for (Animator* a : {animator, waiting}) {
                if (std::string(c.parameter) == "Die")
                    a->SetTrigger("Die");
                else
                    a->SetFloat(c.parameter, c.value);
            }
        }
        t.Frames(1);
        if (frame % 7 != 3) continue; // read now and then, so it mostly waits in between
        const AnimatorClipInfo near = animator->GetCurrentClipInfo();
        const AnimatorClipInfo far = waiting->GetCurrentClipInfo();
        EXPECT_EQ(far.stateName, near.stateName) << "frame " << frame;
        EXPECT_EQ(far.normalisedTime, near.normalisedTime) << "frame " << frame;
        EXPECT_EQ(far.weight, near.weight) << "frame " << frame;
        EXPECT_EQ(waiting->IsInTransition(), animator->IsInTransition()) << "frame " << frame;
        ++compared;
    }
    EXPECT_GT(compared, 20);
    waiting->CatchUp();
    EXPECT_EQ(off->Get<EventProbe>()->calls, probe->calls);
    EXPECT_EQ(probe->Count("dead:shredded"), 1) << ::testing::PrintToString(probe->calls);
}

// Seen from the origin looking along +Z: a walker near, one far down the view, one off to the
// side. The far and off-screen ones are written on every second and fourth frame, and then
// stand exactly where the near one (same clip, same time) does; their events all fire, those of
// the frames they waited when they catch up.
TEST_F(AnimatorFrames, FarAndOffScreenAnimatorsWriteTheirPosesLessOften) {
    SceneObject* far = t.scene().Clone(*walker, nullptr);
    SceneObject* off = t.scene().Clone(*walker, nullptr);
    walker->GetTransform().SetPosition({0, 0, 5});
    far->GetTransform().SetPosition({0, 0, 60});
    off->GetTransform().SetPosition({60, 0, 5});
    AnimationSystem& system = t.scene().System<AnimationSystem>();
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    system.SetViewer(glm::vec3(0.0f),
                     glm::perspective(glm::radians(60.0f), 9.0f / 16.0f, 0.3f, 200.0f) * view);
    for (SceneObject* w : {walker, far, off}) {
        w->Get<Animator>()->SetFloat("Speed", 1.0f);
        w->Get<Animator>()->SetThinWhenFar(true);
    }
    t.Frames(2);

    auto bodyY = [](SceneObject* w) { return w->Find("Body")->GetTransform().LocalPosition().y; };
    int farSame = 0, offSame = 0, written = 0;
    for (int frame = 0; frame < 16; ++frame) {
        t.Frames(1);
        written += static_cast<int>(system.PosesWritten());
        farSame += bodyY(far) == bodyY(walker);
        offSame += bodyY(off) == bodyY(walker);
    }
    EXPECT_EQ(written, 16 + 8 + 4);
    // Written frames match; a frame in between may match by chance where the clip holds still.
    EXPECT_GE(farSame, 8);
    EXPECT_LT(farSame, 12);
    EXPECT_GE(offSame, 4);
    EXPECT_LT(offSame, 8);
    // A thinned one fires the events of the frames it waited when its pose is next due, or when
    // it is brought up to date: the same events, in the same order.
    EXPECT_TRUE(std::equal(
        off->Get<EventProbe>()->calls.begin(), off->Get<EventProbe>()->calls.end(), probe->calls.begin(),
        probe->calls.begin() + static_cast<std::ptrdiff_t>(
                                   std::min(probe->calls.size(), off->Get<EventProbe>()->calls.size()))));
    for (SceneObject* w : {far, off})
        w->Get<Animator>()->CatchUp();
    EXPECT_EQ(far->Get<EventProbe>()->calls, probe->calls);
    EXPECT_EQ(off->Get<EventProbe>()->calls, probe->calls);
    EXPECT_FALSE(probe->calls.empty());

    far->Get<Animator>()->SetThinWhenFar(false); // only animators that allow it are thinned
    t.Frames(1);
    EXPECT_EQ(bodyY(far), bodyY(walker));
    system.ClearViewer();
    t.Frames(1);
    EXPECT_EQ(system.PosesWritten(), 3u);
    EXPECT_EQ(bodyY(off), bodyY(walker));
}

// An animator that keeps its pose leaves its nodes alone while it plays, and writes them, to the
// bit as writing every pose would have, when asked, when it is disabled (the pose freezes where
// it is shown) and before it binds again; its events are those of the writing one.
TEST_F(AnimatorFrames, AKeptPoseReachesTheNodesWhenAskedDisabledOrRebound) {
    SceneObject* kept = t.scene().Clone(*walker, nullptr);
    Animator& keeper = *kept->Get<Animator>();
    keeper.SetNodesOnDemand(true);
    for (Animator* a : {animator, &keeper})
        a->SetFloat("Speed", 1.0f);
    auto same = [&](const char* when) {
        for (const char* node : {"Body", "Body/Arm.L"}) {
            const Transform& a = walker->Find(node)->GetTransform();
            const Transform& b = kept->Find(node)->GetTransform();
            EXPECT_EQ(b.LocalPosition(), a.LocalPosition()) << node << " " << when;
            EXPECT_EQ(b.LocalRotation(), a.LocalRotation()) << node << " " << when;
        }
    };
    const glm::vec3 rest = kept->Find("Body")->GetTransform().LocalPosition();
    t.Frames(20);
    EXPECT_EQ(kept->Find("Body")->GetTransform().LocalPosition(), rest) << "not written while it plays";
    EXPECT_NE(BodyY(), rest.y);

    t.Frames(13);
    keeper.ApplyPose();
    same("when asked");

    t.Frames(13);
    for (Animator* a : {animator, &keeper})
        a->SetEnabled(false);
    t.Frames(5);
    same("when disabled");

    for (Animator* a : {animator, &keeper})
        a->SetEnabled(true);
    t.Frames(13);
    for (Animator* a : {animator, &keeper})
        a->Rebind();
    same("when bound again");
    EXPECT_EQ(kept->Get<EventProbe>()->calls, probe->calls);
}

TEST_F(AnimatorFrames, LoopEventFiresOncePerLoop) {
    t.Frames(210); // 3.5 s of a 1 s idle loop with its event at 0
    // The event at 0 fires at times 0, 1, 2 and 3, and the run stops at 3.5 before a fifth.
    EXPECT_EQ(probe->Count("idle"), 4);
    EXPECT_EQ(animator->GetCurrentClipInfo().clipName, "Idle");
    // Normalised time keeps counting across loops: the whole part is the loops done, the fraction
    // the place in the clip.
    EXPECT_NEAR(animator->GetCurrentClipInfo().normalisedTime, 3.5f, 1e-3f);
}

TEST_F(AnimatorFrames, EventsPassTheirArguments) {
    animator->SetFloat("Speed", 1.0f); // Idle fades into Run: steps at 0.25 (foot 1) and 0.5 (foot 2)
    t.Frames(60);
    // Idle's event at 0 fires in the first frame, before the fade begins. The second "step1" comes
    // from the next pass of the Run loop.
    const std::vector<std::string> expected = {"idle", "step1", "step2", "step1"};
    EXPECT_EQ(probe->calls, expected);

    // Die lasts 1 s, so ten frames from 0.9 run past its end at 1.0. The count of one shows the
    // event does not repeat there.
    animator->Play("Die", 0, 0.9f);
    t.Frames(10);
    EXPECT_EQ(probe->Count("dead:shredded"), 1);
}

TEST_F(AnimatorFrames, CrossFadeWeightsFollowTheFrames) {
    animator->SetFloat("Speed", 1.0f);
    t.Frames(1); // the 0.2 s fade starts at the end of this frame
    ASSERT_TRUE(animator->IsInTransition());
    // Six frames are 0.1 s, half of the 0.2 s fade, hence equal weights of 0.5.
    t.Frames(6);
    const AnimatorClipInfo run = animator->GetCurrentClipInfo();
    const AnimatorClipInfo idle = animator->GetFadingOutClipInfo();
    EXPECT_EQ(run.clipName, "Run");
    EXPECT_EQ(idle.clipName, "Idle");
    EXPECT_NEAR(run.weight, 0.5f, 1e-4f);
    EXPECT_NEAR(idle.weight, 0.5f, 1e-4f);
    // Thirteen frames since the fade began are about 0.217 s. Twelve would land right on 0.2 s,
    // where rounding could decide the result.
    t.Frames(7);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(animator->GetCurrentClipInfo().weight, 1.0f);
    EXPECT_FALSE(animator->GetFadingOutClipInfo().valid);
}

TEST_F(AnimatorFrames, PlayAtANormalisedTimeShowsThatPose) {
    t.Frames(1);
    ASSERT_TRUE(animator->Play("Die", 0, 0.6f));
    // An unknown state is refused with false and leaves the accepted Play in force, as the checks
    // for Die below confirm.
    EXPECT_FALSE(animator->Play("Fly"));
    t.Frames(1);
    const AnimatorClipInfo info = animator->GetCurrentClipInfo();
    EXPECT_EQ(info.clipName, "Die");
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_FLOAT_EQ(info.frameRate, 24.0f);
    // The frame after Play advances time before the pose is written: 0.6 + 1/60 is about 0.617,
    // which puts the body at about 0.383.
    EXPECT_NEAR(info.normalisedTime, 0.6f + FRAME, 1e-5f);
    EXPECT_NEAR(BodyY(), 1.0f - (0.6f + FRAME), 1e-5f);
    EXPECT_FALSE(body->ActiveSelf()); // the active track switched it off at 0.5
}

TEST_F(AnimatorFrames, RebindGoesBackToTheEntryStateAndTheRestPose) {
    animator->Play("Die", 0, 0.6f);
    animator->SetFloat("Speed", 2.0f);
    t.Frames(1);
    ASSERT_FALSE(body->ActiveSelf());
    animator->Rebind();
    // Parameters are reset by Rebind itself, with no frame needed. A Speed left at 2 could lead
    // straight out of Idle again.
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
    t.Frames(1);
    EXPECT_EQ(animator->GetCurrentClipInfo().stateName, "Idle");
    EXPECT_TRUE(body->ActiveSelf()); // Idle does not key it: back to how the scene had it
    // Idle lowers the body by 0.2 per second from 1.0, so one frame after the restart it is at
    // about 0.9967.
    EXPECT_NEAR(BodyY(), 1.0f - 0.2f * FRAME, 1e-5f);
    EXPECT_EQ(probe->Count("idle"), 1); // Die played from the first frame: Idle starts with the rebind
}

TEST_F(AnimatorFrames, DisabledAnimatorFreezesItsPoseAndTime) {
    t.Frames(20);
    const float y = BodyY();
    const float time = animator->GetCurrentClipInfo().normalisedTime;
    animator->SetEnabled(false);
    // A disabled animator leaves the system's count, so the frames below do not advance it.
    EXPECT_EQ(t.scene().System<AnimationSystem>().Count(), 0u);
    t.Frames(60);
    EXPECT_EQ(BodyY(), y);
    EXPECT_EQ(animator->GetCurrentClipInfo().normalisedTime, time);
    // Had time run on, 20 + 60 frames would have passed the loop point at 1 s and fired a second
    // "idle".
    EXPECT_EQ(probe->Count("idle"), 1);
    animator->SetEnabled(true);
    t.Frames(1);
    EXPECT_NEAR(animator->GetCurrentClipInfo().normalisedTime, time + FRAME, 1e-5f); // carries on
}

TEST_F(AnimatorFrames, TimeScaleZeroFreezesAnimationAndEvents) {
    t.Frames(30);
    const float y = BodyY();
    t.engine.Time().SetTimeScale(0.0f);
    animator->SetFloat("Speed", 1.0f);
    // 120 frames would be 2 s at normal scale, enough for two more idle events and for the
    // transition that Speed asks for.
    t.Frames(120);
    EXPECT_EQ(BodyY(), y);
    EXPECT_NEAR(animator->GetCurrentClipInfo().normalisedTime, 0.5f, 1e-4f);
    EXPECT_EQ(animator->GetCurrentClipInfo().clipName, "Idle"); // no transition without time
    EXPECT_EQ(probe->Count("idle"), 1);
    t.engine.Time().SetTimeScale(1.0f);
    t.Frames(1);
    // The Speed set while time stood still was kept, so the first frame with time starts the fade.
    EXPECT_TRUE(animator->IsInTransition());
}

// Unlike disabling only the component, switching the whole object off resets state and parameters,
// and the reset shows before another frame runs.
TEST_F(AnimatorFrames, SwitchingTheObjectOffStartsItAfresh) {
    animator->SetFloat("Speed", 1.0f);
    t.Frames(30);
    ASSERT_EQ(animator->GetCurrentClipInfo().stateName, "Run");
    walker->SetActive(false);
    walker->SetActive(true);
    EXPECT_EQ(animator->GetCurrentClipInfo().stateName, "Idle");
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
}

// The counterpart of the test above: with _keepStateOnDisable set, the same off and on switch
// keeps both the Run state and Speed.
TEST(Animator, KeepStateOnDisableKeepsItAcrossSwitchingOff) {
    RegisterAnimationTypes();
    test::TestEngine t;
    const auto error = SceneLoader(t.scene(), t.engine.Assets())
                           .LoadSceneJson(Json::parse(R"({"objects": [
        {"name": "W", "components": [{"type": "Animator", "_keepStateOnDisable": true,
                                      "_controller": {"asset": "animation/walker.controller.json"}}],
         "children": [{"name": "Body"}]}]})"),
                                          "inline.json");
    ASSERT_FALSE(error) << error->Message();
    SceneObject* w = t.scene().FindObject("W");
    Animator* animator = w->Get<Animator>();
    animator->SetFloat("Speed", 1.0f);
    t.Frames(30);
    w->SetActive(false);
    w->SetActive(true);
    EXPECT_EQ(animator->GetCurrentClipInfo().stateName, "Run");
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);
}

TEST(Animator, RebindFindsNodesMadeAfterTheFirstBind) {
    RegisterAnimationTypes();
    test::TestEngine t;
    const auto loaded = AnimationLoader::LoadControllerFile(std::string(TRAPLINE_FIXTURES) +
                                                            "/animation/walker.controller.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.error.Message();
    SceneObject& w = t.scene().CreateObject("W");
    Animator& animator = w.Add<Animator>();
    animator.SetController(loaded.value);
    t.Frames(1); // binds: neither Body nor Body/Arm.L exists; the events have no receiver
    EXPECT_EQ(animator.BoundNodeCount(), 0u);
    SceneObject& body = t.scene().CreateObject("Body", &w);
    t.Frames(1);
    // Adding the missing child does not bind it by itself; bindings stay as they were until
    // Rebind.
    EXPECT_EQ(animator.BoundNodeCount(), 0u);
    animator.Rebind();
    // Only Body is found, as Body/Arm.L still does not exist.
    EXPECT_EQ(animator.BoundNodeCount(), 1u);
    t.Frames(30);
    // Rebind also restarted the clip: 1 - 0.2 * 0.5 = 0.9. Counting the two earlier frames would
    // give about 0.893, outside the tolerance.
    EXPECT_NEAR(body.GetTransform().LocalPosition().y, 0.9f, 1e-3f); // Idle at 0.5 s
}

TEST(Animator, ABadControllerFailsTheSceneNamingItsFileAndPath) {
    RegisterAnimationTypes();
    test::TestEngine t;
    const auto error =
        SceneLoader(t.scene(), t.engine.Assets()).LoadScene("animation/bad-controller.scene.json");
    ASSERT_TRUE(error);
    // The error names the controller file that holds the mistake, not the scene that was asked
    // for. The path leads to the `to` of the first transition of the first state.
    EXPECT_EQ(error->file, "animation/bad-transition.controller.json");
    EXPECT_EQ(error->path, "/states/0/transitions/0/to");
    EXPECT_EQ(error->expected, "the name of a state");
}

} // namespace
} // namespace tl

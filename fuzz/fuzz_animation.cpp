// Animation clips and controllers: a clip that loads samples at any time inside and around its
// length; a controller that loads names clips, states and an entry that exist. Clip files a
// controller names come from the shipped anim folder.

#include "FuzzInput.h"
#include "platform/animation/AnimationLoader.h"

#include <cmath>
#include <limits>

namespace {

void SampleEverywhere(const tl::AnimationClip& clip) {
    const float length = clip.Length();
    const float times[] = {0.0f,          length * 0.5f, length,
                           length * 2.0f, -1.0f,         std::numeric_limits<float>::quiet_NaN()};
    for (size_t track = 0; track < clip.Tracks().size(); ++track)
        for (float t : times) {
            tl::NodePose pose;
            clip.Sample(track, t, pose);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tl;
    auto json = fuzz::ParseInput(data, size, true);
    if (!json) return 0;
    if (json->is_object() && json->contains("states")) {
        const std::string folder = TRAPLINE_SOURCE_DIR "/assets/anim/";
        AnimationLoader::ClipResolver resolver = [&folder](std::string_view reference, LoadContext& ctx) {
            // Only plain names of the shipped files: the input never picks a path of its own.
            if (reference.find('/') != std::string_view::npos ||
                reference.find("..") != std::string_view::npos) {
                ctx.Fail("a clip file name");
                return std::shared_ptr<const AnimationClip>();
            }
            auto clip = AnimationLoader::LoadClipFile(folder + std::string(reference));
            if (!clip.Ok()) ctx.Fail(clip.error);
            return clip.value;
        };
        auto controller = AnimationLoader::LoadController(*json, "anim/fuzz.controller.json", resolver);
        if (!controller.Ok()) return 0;
        for (const auto& clip : controller.value->Clips())
            if (clip) SampleEverywhere(*clip);
        return 0;
    }
    auto clip = AnimationLoader::LoadClip(*json, "anim/fuzz.clip.json");
    if (clip.Ok()) SampleEverywhere(*clip.value);
    return 0;
}

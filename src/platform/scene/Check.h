#pragma once
// Guards on states the loader already rules out (a required reference left unset, an index
// checked against its table). When the condition does not hold the guard logs one error for that
// place in the code, naming the scene object's path and the reason, and returns safely:
//
//   void Shredder::Hit() {
//       TL_CHECK(_animator, "no animator to play the hit on");
//       ...
//   }
//
// TL_CHECK returns from a function that returns nothing, TL_CHECK_RETURN(cond, value, reason)
// returns `value`, and TL_CHECK_CO ends a routine. Use them inside member functions: the object
// named is the one `this` belongs to (a component's object, or the object itself).

#include <string_view>

namespace tl {

class Component;
class SceneObject;

namespace detail {
void ReportCheckFailure(const Component* at, std::string_view reason, const char* file, int line);
void ReportCheckFailure(const SceneObject* at, std::string_view reason, const char* file, int line);
// Anything that is neither: the message names the place in the code only.
void ReportCheckFailure(const void* at, std::string_view reason, const char* file, int line);
} // namespace detail

} // namespace tl

#define TL_CHECK_FAILED_(reason)                                                                             \
    do {                                                                                                     \
        static bool tlCheckReported_ = false;                                                                \
        if (!tlCheckReported_) {                                                                             \
            tlCheckReported_ = true;                                                                         \
            ::tl::detail::ReportCheckFailure(this, (reason), __FILE__, __LINE__);                            \
        }                                                                                                    \
    } while (false)

#define TL_CHECK(cond, reason)                                                                               \
    do {                                                                                                     \
        if (!(cond)) [[unlikely]] {                                                                          \
            TL_CHECK_FAILED_(reason);                                                                        \
            return;                                                                                          \
        }                                                                                                    \
    } while (false)

#define TL_CHECK_RETURN(cond, value, reason)                                                                 \
    do {                                                                                                     \
        if (!(cond)) [[unlikely]] {                                                                          \
            TL_CHECK_FAILED_(reason);                                                                        \
            return value;                                                                                    \
        }                                                                                                    \
    } while (false)

#define TL_CHECK_CO(cond, reason)                                                                            \
    do {                                                                                                     \
        if (!(cond)) [[unlikely]] {                                                                          \
            TL_CHECK_FAILED_(reason);                                                                        \
            co_return;                                                                                       \
        }                                                                                                    \
    } while (false)

#pragma once
// The user's answer to the data-processing consent question, stored in the identity record.

namespace tl {

enum class ConsentValue { none = 0, accepted = 1, declined = 2 };

inline const char* ConsentValueName(int value) {
    switch (value) {
    case 0:
        return "none";
    case 1:
        return "accepted";
    case 2:
        return "declined";
    default:
        return "unknown";
    }
}

} // namespace tl

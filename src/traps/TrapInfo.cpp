/*
 * Resolves the catalogue entry for the stored index, with an empty entry standing in when there is
 * none, so callers need no null test.
 */
#include "traps/TrapInfo.h"

#include "platform/scene/SceneObject.h"

namespace tl {

void TrapInfo::Reflect(TypeBuilder<TrapInfo>& t) {
    t.Field("_trapIndex", &TrapInfo::_trapIndex)
        .Min(0)
        .Field("_trapsPreset", &TrapInfo::_trapsPreset)
        .Field("_changeName", &TrapInfo::_changeName)
        .Field("_nameKey", &TrapInfo::_nameKey);
}

const TrapData& TrapInfo::SelectedTrap() const {
    static const TrapData none;
    const TrapData* d = _trapsPreset ? _trapsPreset->Find(_trapIndex) : nullptr;
    return d ? *d : none;
}

void TrapInfo::ApplyChanges(int newIndex) {
    // The index is stored first because SelectedTrap reads it. Name "Saw" and key "Left" give "Saw
    // Left"; an unknown index gives " Left".
    _trapIndex = newIndex;
    if (_changeName) Object().SetName(SelectedTrap().Name + " " + _nameKey);
}

std::vector<std::string> TrapInfo::GetTrapsNames() const {
    if (!_trapsPreset) return {};
    return _trapsPreset->Names();
}

} // namespace tl

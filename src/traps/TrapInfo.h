#pragma once
// Base of every component that stands for one trap kind of the catalogue: the trap models on the
// posts and the trap cards of the offer. It holds the catalogue index and the catalogue.

#include "platform/scene/AssetCache.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"
#include "traps/TrapsDataPreset.h"

#include <string>
#include <vector>

namespace tl {

class TrapInfo : public Component {
public:
    int TrapIndex() const { return _trapIndex; }
    const AssetRef<TrapsDataPreset>& TrapsPreset() const { return _trapsPreset; }
    // The kind's catalogue name (empty without an entry): the attacker named by its kills.
    const std::string& KindName() const { return SelectedTrap().Name; }

    // Authoring tools: choose the kind, renaming the object to "<Name> <_nameKey>" if asked.
    virtual void ApplyChanges(int newIndex);
    // Every catalogue name in order; empty without a catalogue.
    std::vector<std::string> GetTrapsNames() const;

    static void Reflect(TypeBuilder<TrapInfo>& t);

protected:
    // The catalogue entry at `_trapIndex`; an empty entry when the catalogue or index is missing.
    const TrapData& SelectedTrap() const;

    int _trapIndex = 0;
    AssetRef<TrapsDataPreset> _trapsPreset;
    bool _changeName = true;
    std::string _nameKey;
};

} // namespace tl

#pragma once

#include "battle/NBattleAttribute.h"
#include "battle/NObject.h"

// Placeholder of the battle's monster object: a battle object with attributes, enough for the guild raid
// records and the arena. Its own behaviour comes with the monster object's part.
class NObject_Monster : public NObject, public NBattleAttribute {
public:
    bool InitObject() override {
        NObject::InitObject();
        InitAttribute(this);
        eObjType = eOBJECT_TYPE_MONSTER;
        return true;
    }
    void Clear() override {
        NBattleAttribute::Clear();
        NObject::Clear();
    }
    void Update(float dt) override {
        NObject::Update(dt);
        NBattleAttribute::Update(dt);
    }
};

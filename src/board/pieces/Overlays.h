#pragma once
// The overlay layers of a cell or a piece. They hold only their layer data: the cell and the piece
// apply the hits, and only the removal of a last layer reaches the target counting.
#include "data/level/LevelTypes.h"

#include "engine/Behaviour.h"

class Node;

// Jelly under the piece.
class Jelly : public engine::CloneableBehaviour<Jelly> {
public:
    JellyType type = JellyType::None;
    engine::Ref<Node> node;
};

// A lock over the piece: the piece can neither swap nor fall.
class Lock : public engine::CloneableBehaviour<Lock> {
public:
    LockType type = LockType::None;
};

// Oil over the piece: holds it like a lock.
class Oil : public engine::CloneableBehaviour<Oil> {
public:
    OilType type = OilType::None;
};

// Marks the carpet object of a cell; carpet has one layer and is never hit.
class Footcloth : public engine::CloneableBehaviour<Footcloth> {};

// Moving oil that a piece carries along. It keeps its picture upright while the piece turns.
class MovableOil : public engine::CloneableBehaviour<MovableOil> {
public:
    int layerNumber = 0;
    void Update() override;
};

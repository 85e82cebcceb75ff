#pragma once
// A marker script that scenes may carry; it has no behaviour of its own.
#include "engine/Behaviour.h"

class ToDoList : public engine::Behaviour {};

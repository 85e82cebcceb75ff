#include "foundation/camera/ToDoList.h"

#include "engine/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ToDoList)

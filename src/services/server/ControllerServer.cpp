#include "services/server/ControllerServer.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "services/standin/StandInCalls.h"

void ControllerServer::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Log::Info("ControllerServer: a second copy removes itself; the first stays");
        engine::Destroy(gameObject());
        return;
    }
    Instance = engine::Ref<ControllerServer>(this);
    engine::DontDestroyOnLoad(gameObject());
}

void ControllerServer::Start() {
    if (Instance.get() == this) StandInCalls::Record("ControllerServer", "StartUp", "GetVersion.php not requested");
}

void ControllerServer::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

ENGINE_REGISTER_COMPONENT(ControllerServer)

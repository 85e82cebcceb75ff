#pragma once
// The maker's-server layer, as a recording stand-in until it is built: a long-lived scene object
// with one instance. Before its first frame the real layer asks the maker's server for the app
// list's version; the stand-in sends nothing and records that it would have.
#include "engine/Behaviour.h"

class ControllerServer : public engine::Behaviour {
public:
    static inline engine::Ref<ControllerServer> Instance;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

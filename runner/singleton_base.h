#pragma once
// Generic singletons of the game: a scene component found or made on first use,
// and plain objects made on first use. Main thread only.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace tavrin {

namespace detail {
// Short class name of T (no namespace), for the object made for a missing singleton.
template <class T> std::string ShortTypeName() {
    int status = 0;
    char* raw = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && raw) ? raw : typeid(T).name();
    std::free(raw);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
} // namespace detail

// A scene component reached through T::Instance(): the loaded scene is searched first,
// and when it holds none an object "(Singleton)<T>" is made to carry one.
template <class T> class MonoSingletonBase : public engine::Behaviour {
public:
    static T* Instance() {
        if (instance) return instance;
        engine::Scene* scene = engine::Scene::Active();
        if (!scene) return nullptr;
        if (T* found = scene->template FindObjectOfType<T>()) {
            instance = found;
            return instance;
        }
        engine::GameObject& go = scene->CreateObject("(Singleton)" + detail::ShortTypeName<T>());
        instance = &go.template AddComponent<T>();
        return instance;
    }
    // The remembered instance without searching or creating one.
    static T* Existing() { return instance; }

    virtual void Init() = 0;

    ~MonoSingletonBase() override {
        if (instance == static_cast<void*>(this)) instance = nullptr;
    }

protected:
    static inline T* instance = nullptr;
};

// A plain object made with its default constructor on first use.
template <class T> class NewSingletonBase {
public:
    static T& Instance() {
        if (!instance) instance.reset(new T());
        return *instance;
    }

protected:
    NewSingletonBase() = default;
    static inline std::unique_ptr<T> instance;
};

// Same as NewSingletonBase; kept as its own base.
template <class T> class SingletonBase {
public:
    static T& Instance() {
        if (!instance) instance.reset(new T());
        return *instance;
    }

protected:
    SingletonBase() = default;
    static inline std::unique_ptr<T> instance;
};

} // namespace tavrin

#pragma once
// Creates the UI modules at start-up and hands them out by type. Each module class registers
// itself from its own source file (VT_REGISTER_UI_MODULE) with its place in the order.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/ui/UIModuleBase.h"

class UIModuleMgr {
public:
    static UIModuleMgr* Instance();
    // Makes one of every registered module class, in the order of their ranks, then LoadData
    // on each. A second call starts over with fresh modules.
    void Init();
    // LoadOtherModel on each module, in registration order.
    void LoadOtherModel();

    // The module registered under T's class name; null, with a logged error, when none is.
    template <class T>
    T* GetModule() {
        T* m = dynamic_cast<T*>(Find(T::kTypeName));
        if (!m) LogMissing(T::kTypeName);
        return m;
    }
    // The module registered under `className` seen through an interface it implements; null,
    // with a logged error, when there is none or it does not implement I.
    template <class I>
    I* GetModuleAs(std::string_view className) {
        I* m = dynamic_cast<I*>(Find(className));
        if (!m) LogMissing(className);
        return m;
    }
    // Registers `module` under `className`, in place of a module already registered under it
    // (keeping its place in the order), else last.
    void Register(std::string className, std::unique_ptr<UIModuleBase> module);
    const std::vector<std::pair<std::string, std::unique_ptr<UIModuleBase>>>& Modules() const { return moduleDict; }

    using Factory = std::unique_ptr<UIModuleBase> (*)();
    // A module class's registration: `rank` orders the modules.
    static void RegisterType(std::string className, int rank, Factory make);
    template <class T>
    struct Registrar {
        explicit Registrar(int rank) {
            RegisterType(std::string(T::kTypeName), rank, [] { return std::unique_ptr<UIModuleBase>(new T()); });
        }
    };

private:
    UIModuleBase* Find(std::string_view className) const;
    static void LogMissing(std::string_view className);

    std::vector<std::pair<std::string, std::unique_ptr<UIModuleBase>>> moduleDict;
};

// In the module's own source file: one T is made at start-up, in the place `rank` gives it.
#define VT_REGISTER_UI_MODULE(T, rank) static const UIModuleMgr::Registrar<T> vt_ui_module_registrar_##T{rank}

#pragma once
// One state of a boss's state machine, for the boss class T. States carry no data: each
// concrete state class has one shared object, Instance(), used by every boss of that class.
template <class T>
class BossState {
public:
    virtual ~BossState() = default;
    virtual void Enter(T& boss) = 0;
    virtual void Execute(T& boss) = 0;
    virtual void Exit(T& boss) = 0;
};

// The shared object of a data-less state class S.
template <class S>
struct BossStateInstance {
    static S* Instance() {
        static S instance;
        return &instance;
    }
};

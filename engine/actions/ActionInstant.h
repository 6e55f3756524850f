#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {

using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
using SEL_CallFuncND = void (Ref::*)(Node*, void*);
#define callfunc_selector(SELECTOR) static_cast<engine::SEL_CallFunc>(&SELECTOR)
#define callfuncN_selector(SELECTOR) static_cast<engine::SEL_CallFuncN>(&SELECTOR)
#define callfuncND_selector(SELECTOR) static_cast<engine::SEL_CallFuncND>(&SELECTOR)

// All create functions return autoreleased actions.

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

// Calls a function (or a member of a target, which it retains) when its turn comes.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    void update(float t) override;

protected:
    std::function<void()> m_fn;
    RefPtr<Ref> m_selectorTarget;
    SEL_CallFunc m_selector = nullptr;
};

// The same, passing the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);
    void update(float t) override;

protected:
    std::function<void(Node*)> m_fn;
    RefPtr<Ref> m_selectorTarget;
    SEL_CallFuncN m_selector = nullptr;
};

// The same, passing the node and a data pointer that the caller keeps alive.
class CallFuncND : public ActionInstant {
public:
    static CallFuncND* create(Ref* target, SEL_CallFuncND selector, void* data);
    void update(float t) override;

protected:
    RefPtr<Ref> m_selectorTarget;
    SEL_CallFuncND m_selector = nullptr;
    void* m_data = nullptr;
};

}  // namespace engine

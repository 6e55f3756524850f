/*
 * Actions that take effect in a single update: they show or hide the target node, or call a
 * function or member function. The progress passed to update is ignored, so every call of update
 * performs the effect, whatever its value. The call actions hold references to themselves and to
 * what they call while the call runs, because it may drop the last other reference.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {

template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->m_fn = std::move(fn);
    return autoreleased(a);
}

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    auto* a = new CallFunc();
    a->m_selectorTarget = target;
    a->m_selector = selector;
    return autoreleased(a);
}

void CallFunc::update(float) {
    // Keep this action alive: the call may stop it or remove the node.
    RefPtr<Ref> self(this);
    // A selector with its target takes precedence over the function; with neither set, nothing
    // happens.
    if (m_selectorTarget && m_selector) {
        RefPtr<Ref> target = m_selectorTarget;
        (target.get()->*m_selector)();
    } else if (m_fn) {
        // Runs a copy, so the running function object does not depend on the member staying
        // unchanged during the call.
        auto fn = m_fn;
        fn();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = new CallFuncN();
    a->m_fn = std::move(fn);
    return autoreleased(a);
}

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    auto* a = new CallFuncN();
    a->m_selectorTarget = target;
    a->m_selector = selector;
    return autoreleased(a);
}

void CallFuncN::update(float) {
    RefPtr<Ref> self(this);
    // Holds the node through the call, even if the call removes it from its parent or stops this
    // action and clears m_target.
    RefPtr<Node> node(m_target);
    if (m_selectorTarget && m_selector) {
        RefPtr<Ref> target = m_selectorTarget;
        (target.get()->*m_selector)(node.get());
    } else if (m_fn) {
        auto fn = m_fn;
        fn(node.get());
    }
}

CallFuncND* CallFuncND::create(Ref* target, SEL_CallFuncND selector, void* data) {
    auto* a = new CallFuncND();
    a->m_selectorTarget = target;
    a->m_selector = selector;
    // A plain pointer, neither copied nor released here; it is passed on at each run, so it must
    // outlive the last one.
    a->m_data = data;
    return autoreleased(a);
}

void CallFuncND::update(float) {
    RefPtr<Ref> self(this);
    RefPtr<Node> node(m_target);
    if (m_selectorTarget && m_selector) {
        RefPtr<Ref> target = m_selectorTarget;
        (target.get()->*m_selector)(node.get(), m_data);
    }
}

}  // namespace engine

#pragma once
// EventDispatcher: listeners by type, run by priority and then registration order.
//
// Two ways to listen:
//  - a callable: addEventListener(type, fn) returns a ListenerToken, the only way to remove it;
//  - a member of an Object: addEventListener(type, obj, &C::OnX). The triple is the
//    listener's identity: adding it twice is a no-op and the same triple removes it. The
//    owner is held weakly; a dead owner's listener is skipped.
// During a dispatch the target, its path and each running listener's owner are held
// strongly, so a handler may remove and drop its own object (see releaseLater).
#include "Event.h"
#include "Object.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace kit {

using ListenerToken = std::uint64_t;

class EventDispatcher : public Object {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    // Callable form. E may be any event kind; a listener whose kind does not match the
    // dispatched record is skipped with a trace line.
    template <class E = Event, class F>
        requires std::is_invocable_v<F, E&>
    ListenerToken addEventListener(const std::string& type, F fn, bool useCapture = false,
                                   int priority = 0, bool weak = false) {
        (void)useCapture; (void)weak;  // there is no capture phase; weak is meaningless here
        auto l = std::make_shared<Listener>();
        l->call = adapt<E>(std::function<void(E&)>(std::move(fn)));
        l->priority = priority;
        return add(type, std::move(l));
    }

    // Member form, identified by (type, object, member).
    template <class C, class E>
    void addEventListener(const std::string& type, C* obj, void (C::*member)(E&),
                          bool useCapture = false, int priority = 0, bool weak = false) {
        static_assert(std::is_base_of_v<Object, C>, "member listeners belong to kit::Object");
        static_assert(std::is_base_of_v<Event, E>, "a listener takes an event record");
        (void)useCapture; (void)weak;
        Identity id = identityOf(obj, member);
        if (findMember(type, id)) return;
        auto l = std::make_shared<Listener>();
        l->identity = id;
        l->owner = static_cast<Object*>(obj);
        l->ownerLife = static_cast<Object*>(obj)->lifeToken();
        l->call = adapt<E>([obj, member](E& e) { (obj->*member)(e); });
        l->priority = priority;
        add(type, std::move(l));
    }

    template <class C, class E>
    void removeEventListener(const std::string& type, C* obj, void (C::*member)(E&),
                             bool useCapture = false) {
        (void)useCapture;
        removeMember(type, identityOf(obj, member));
    }
    void removeEventListener(const std::string& type, ListenerToken token);
    void removeEventListener(ListenerToken token);

    bool hasEventListener(const std::string& type) const;
    std::size_t listenerCount(const std::string& type) const;

    // Synchronous dispatch. The path is fixed at the start: this object, then (for bubbling
    // events) each ancestor.
    void dispatchEvent(Event& e);
    void dispatchEvent(Event&& e) { dispatchEvent(static_cast<Event&>(e)); }

    // The next node of a bubbling path; display objects answer their parent.
    virtual EventDispatcher* eventParent() const { return nullptr; }

protected:
    // Hooks for the kit's registries (the enterFrame broadcast).
    virtual void onListenerCountChanged(const std::string& type, std::size_t count) {
        (void)type; (void)count;
    }

private:
    struct Identity {
        const void* obj = nullptr;
        const std::type_info* memberType = nullptr;
        std::array<unsigned char, 32> memberBytes{};
        bool operator==(const Identity& o) const {
            return obj == o.obj && memberType && o.memberType && *memberType == *o.memberType &&
                   memberBytes == o.memberBytes;
        }
    };
    struct Listener {
        std::function<void(Event&)> call;
        int priority = 0;
        std::uint64_t seq = 0;
        ListenerToken token = 0;
        Identity identity;            // set for the member form
        Object* owner = nullptr;      // member form: the object whose member runs
        std::weak_ptr<void> ownerLife;
        bool hasOwner() const { return owner != nullptr; }
    };

    template <class C, class M> static Identity identityOf(C* obj, M member) {
        static_assert(sizeof(M) <= 32, "member pointer too large");
        Identity id;
        id.obj = static_cast<const void*>(obj);
        id.memberType = &typeid(M);
        std::memcpy(id.memberBytes.data(), &member, sizeof(M));
        return id;
    }

    template <class E> static std::function<void(Event&)> adapt(std::function<void(E&)> fn) {
        if constexpr (std::is_same_v<E, Event>) {
            return fn;
        } else {
            return [fn = std::move(fn)](Event& e) {
                if (auto* typed = dynamic_cast<E*>(&e)) fn(*typed);
                else mismatchedListener(e);
            };
        }
    }
    static void mismatchedListener(const Event& e);

    ListenerToken add(const std::string& type, std::shared_ptr<Listener> l);
    bool findMember(const std::string& type, const Identity& id) const;
    void removeMember(const std::string& type, const Identity& id);
    void runListeners(Event& e);

    std::map<std::string, std::vector<std::shared_ptr<Listener>>, std::less<>> listeners_;
};

} // namespace kit

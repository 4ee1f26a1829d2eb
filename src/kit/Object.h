#pragma once
// Object: the root of everything the kit hands out as a shared_ptr.
//
// Listeners in member form, the enterFrame broadcast and running timers refer to their owner
// weakly. A weak_ptr made from shared_from_this() is empty while the owner's constructor
// runs (and game classes register listeners in their constructors), so each Object carries
// its own life token from the first line of its construction: a listener whose owner's
// token has expired is skipped.
#include <memory>

namespace kit {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<void> lifeToken() const { return life_; }

    // A strong reference when the object is owned by a shared_ptr (always, once constructed
    // through a kit factory); empty during construction or for objects not so owned.
    std::shared_ptr<Object> strongRef() { return weak_from_this().lock(); }

    template <class T> std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }

private:
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

// Holds p until the end of the current frame step (after enterFrame), so that an object
// dropped inside its own handler outlives the dispatch that is still using it.
void releaseLater(std::shared_ptr<void> p);

} // namespace kit

// News that a lower part of the game gives to the screens above it without knowing them: the purse
// says it changed and the map's coin label listens. A listener is a component and hears the
// notice for as long as it lives.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

template <class... Args>
class Notice {
public:
    void Listen(Component& listener, std::function<void(Args...)> heard) {
        Forget();
        listeners_.push_back({Ref<Component>(&listener), std::move(heard)});
    }

    // Every living listener hears it, in the order they began listening. One that begins while
    // the notice is being given hears the next one.
    void Raise(Args... args) {
        Forget();
        const std::vector<Entry> now = listeners_;
        for (const Entry& entry : now)
            if (entry.listener) entry.heard(args...);
    }

    // Listeners still alive.
    size_t listeners() const {
        return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                 [](const Entry& e) { return static_cast<bool>(e.listener); }));
    }

private:
    struct Entry {
        Ref<Component> listener;
        std::function<void(Args...)> heard;
    };
    void Forget() {
        std::erase_if(listeners_, [](const Entry& e) { return !e.listener; });
    }
    std::vector<Entry> listeners_;
};

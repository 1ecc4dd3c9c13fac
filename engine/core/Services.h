#pragma once
// The registry of process-wide single instances. The running game owns one; every GetInstance() of a
// game service resolves through it, so a test that makes a fresh game gets fresh instances.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Services {
public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services() { Clear(); }

    // The instance of T, created with its default constructor on first use.
    template <class T>
    T& Get() {
        auto it = index_.find(std::type_index(typeid(T)));
        if (it != index_.end()) return *static_cast<T*>(it->second);
        auto holder = std::make_unique<Holder<T>>();
        T* ptr = &holder->value;
        index_.emplace(std::type_index(typeid(T)), ptr);
        owned_.push_back(std::move(holder));
        return *ptr;
    }
    // The instance of T if it was created, else nullptr.
    template <class T>
    T* Find() const {
        auto it = index_.find(std::type_index(typeid(T)));
        return it == index_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Destroys every instance, newest first.
    void Clear() {
        while (!owned_.empty()) owned_.pop_back();
        index_.clear();
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        T value;
    };
    std::unordered_map<std::type_index, void*> index_;
    std::vector<std::unique_ptr<HolderBase>> owned_;
};

}  // namespace engine

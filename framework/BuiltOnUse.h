#pragma once
// A widget a window makes only when something first uses it (a page the
// user may never open). It reads like the pointer it stands for: `w->RDBD->
// setModel(...)`, `QTableView* v = w->RDBD;`, `if (w->RDBD == view)`; any
// such use makes the widget first. The window sets the pointer from the
// function that makes it.
#include <functional>
#include <utility>

namespace morvian {

template <typename T>
class BuiltOnUse {
public:
    explicit BuiltOnUse(std::function<void()> make) : m_make(std::move(make)) {}
    BuiltOnUse(const BuiltOnUse&) = delete;
    BuiltOnUse& operator=(const BuiltOnUse&) = delete;

    T* get() const
    {
        if (!m_ptr && m_make)
            m_make();
        return m_ptr;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    // The pointer as it is, null while the widget has not been made.
    T* ifMade() const { return m_ptr; }
    void set(T* p) { m_ptr = p; }

private:
    std::function<void()> m_make;
    T* m_ptr = nullptr;
};

} // namespace morvian

#pragma once

#include <thread>
#include <type_traits>
#include <utility>

namespace pw
{

// Frees a large value (a list of a few hundred thousand strings, a document's lines) on a
// thread of its own: taking it apart costs as much as building it, and the GUI thread has no
// time for that. Only for values that nothing else uses and that touch no widget.
template <typename T> void DisposeOffThread(T &&value)
{
    static_assert(!std::is_lvalue_reference_v<T>, "hand the value over with std::move");
    std::thread([doomed = std::forward<T>(value)]() mutable {
        [[maybe_unused]] T gone = std::move(doomed);
    }).detach();
}

} // namespace pw

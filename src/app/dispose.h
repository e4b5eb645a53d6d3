#pragma once

#include "threads/background_job.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace pw
{

// Frees a large value (a list of a few hundred thousand strings, a document's lines) on the
// background pool: taking it apart costs as much as building it, and the GUI thread has no
// time for that. Only for values that nothing else uses and that touch no widget.
template <typename T> void DisposeOffThread(T &&value)
{
    static_assert(!std::is_lvalue_reference_v<T>, "hand the value over with std::move");
    auto doomed = std::make_shared<T>(std::forward<T>(value));
    BackgroundJob::detach([doomed]() mutable { doomed.reset(); });
}

} // namespace pw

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
    // The job holds the only reference: a copy left here could outlive the job's and take the
    // value apart on this thread after all.
    BackgroundJob::detach(
        [doomed = std::make_shared<T>(std::forward<T>(value))]() mutable { doomed.reset(); });
}

} // namespace pw

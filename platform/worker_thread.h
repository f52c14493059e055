// A worker thread that nobody waits for, running a job of its own (Win32
// code only).
#pragma once
#include <windows.h>

#include <memory>
#include <new>

#include "platform/handles.h"

// A job for a worker thread: its own copy of what it works on, which lives
// on the heap until the worker has run it, whatever the caller does next.
template <class Job>
struct WorkerJob {
    void (*run)(const Job&);
    Job job;

    static DWORD WINAPI Main(void* param) {
        std::unique_ptr<WorkerJob> self(static_cast<WorkerJob*>(param));
        self->run(self->job);
        return 0;
    }
};

// Runs run(job) on a worker that nobody waits for. A thread the system
// cannot start (or memory for its copy) is dropped like any other failed
// system call: false, and the job is not run.
template <class Job>
bool StartDetachedThread(void (*run)(const Job&), const Job& job) {
    std::unique_ptr<WorkerJob<Job>> owned(new (std::nothrow) WorkerJob<Job>{run, job});
    if (!owned) return false;
    UniqueKernelHandle thread(
        CreateThread(nullptr, 0, WorkerJob<Job>::Main, owned.get(), 0, nullptr));
    if (!thread) return false;
    owned.release();  // the worker frees it; the handle is closed, the thread runs on
    return true;
}

// The job (platform/threads.h): a thread of its own for the work, which owns
// what it runs with, and a hand-over to the thread that started it.

#include <windows.h>

#include <memory>
#include <utility>

#include "platform/threads.h"
#include "platform/win32/hand_over.h"
#include "platform/win32/scoped_win.h"

namespace platform {

namespace {

// Everything the worker uses, shared with the job until the worker ends:
// the job may be given up and gone long before.
struct JobWork {
    std::function<void(const std::atomic<bool>&)> work;
    std::atomic<bool> givenUp{false};
    HandOver::Ticket ticket{};
};

DWORD WINAPI jobWorker(void* parameter) {
    const std::unique_ptr<std::shared_ptr<JobWork>> owned(static_cast<std::shared_ptr<JobWork>*>(parameter));
    JobWork& job = **owned;
    job.work(job.givenUp);
    if (!job.givenUp.load(std::memory_order_acquire)) HandOver::send(job.ticket);
    return 0;
}

}  // namespace

struct Job::Parts {
    HandOver handOver;
    std::shared_ptr<JobWork> current;
};

Job::Job() : parts_(std::make_unique<Parts>()) {}

Job::~Job() { giveUp(); }

bool Job::start(std::function<void(const std::atomic<bool>& givenUp)> work, std::function<void()> done) {
    giveUp();
    auto job = std::make_shared<JobWork>();
    job->work = std::move(work);
    job->ticket = parts_->handOver.arm(std::move(done));
    if (job->ticket.window == nullptr) return false;
    auto* handed = new std::shared_ptr<JobWork>(job);
    // Never waited for: the worker ends on its own, and its handle goes now.
    const ScopedHandle thread(CreateThread(nullptr, 0, jobWorker, handed, 0, nullptr));
    if (!thread) {
        delete handed;
        parts_->handOver.disarm();
        return false;
    }
    parts_->current = std::move(job);
    return true;
}

void Job::giveUp() {
    parts_->handOver.disarm();
    if (parts_->current) parts_->current->givenUp.store(true, std::memory_order_release);
    parts_->current.reset();
}

}  // namespace platform

#include "engine/SideLister.h"

#include <process.h>

SideLister::SideLister()
    : asked(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      listed(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    if (!asked || !listed)
        return;
    unsigned id = 0;
    thread.reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &SideLister::Routine, this, 0, &id)));
}

SideLister::~SideLister() {
    if (!thread)
        return;
    // A listing in flight is finished first; the worker then sees the end.
    ending = true;
    SetEvent(asked.get());
    WaitForSingleObject(thread.get(), INFINITE);
}

void SideLister::Begin(const std::wstring& folderPattern) {
    pattern = folderPattern;
    SetEvent(asked.get());
}

const FolderListing& SideLister::Take() {
    WaitForSingleObject(listed.get(), INFINITE);
    return listing;
}

unsigned __stdcall SideLister::Routine(void* self) {
    static_cast<SideLister*>(self)->Serve();
    return 0;
}

void SideLister::Serve() {
    for (;;) {
        WaitForSingleObject(asked.get(), INFINITE);
        if (ending)
            return;
        listing.Read(pattern);
        SetEvent(listed.get());
    }
}

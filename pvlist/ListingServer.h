#pragma once
// The helper's loop: reads folder patterns from in, writes each folder's listing to out
// (fs/ListingWire.h). Replies are gathered and written when they are large or when no request
// is waiting: a round trip on a pipe costs more than listing a small folder.
#include "fs/PipeStream.h"

#include <windows.h>

#include <memory>
#include <string>

// 0 when the input ended, as it does when the scan is done; non-zero when a request was malformed
// or the reply could not be written.
int ServeListings(HANDLE in, HANDLE out);

enum class Request { READ, ENDED, MALFORMED };

class RequestReader {
public:
    explicit RequestReader(HANDLE in);
    // The next request's pattern.
    Request Next(std::wstring& pattern);
    // A request (or part of one) has arrived and not been read.
    bool HasWaiting() const { return pipe.HasBuffered(); }

private:
    PipeReader pipe;
};

// Lists folders to out, keeping the listing's and the reply's buffers from one to the next.
class ListingSender {
public:
    explicit ListingSender(HANDLE out);
    ~ListingSender();
    ListingSender(const ListingSender&) = delete;
    ListingSender& operator=(const ListingSender&) = delete;
    // Lists the pattern's folder, written to out once enough has gathered; false when writing failed.
    bool Send(const std::wstring& pattern);
    // Writes what has gathered; false when writing failed.
    bool Flush();

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};

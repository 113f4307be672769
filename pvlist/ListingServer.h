#pragma once
// The helper's loop: reads folder patterns from in, writes each folder's listing to out
// (fs/ListingWire.h).
#include <windows.h>

#include <memory>
#include <string>

// 0 when the input ended, as it does when the scan is done; non-zero when a request was malformed
// or the reply could not be written.
int ServeListings(HANDLE in, HANDLE out);

enum class Request { READ, ENDED, MALFORMED };
// The next request's pattern.
Request ReadRequest(HANDLE in, std::wstring& pattern);
// Lists folders to out, keeping the listing's and the reply's buffers from one to the next.
class ListingSender {
public:
    explicit ListingSender(HANDLE out);
    ~ListingSender();
    ListingSender(const ListingSender&) = delete;
    ListingSender& operator=(const ListingSender&) = delete;
    // Lists the pattern's folder to out; false when it could not be written.
    bool Send(const std::wstring& pattern);

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};

/*
 * Serves byte ranges of a font file from a small set of cached pages and presents them to SDL as
 * read-only streams. Open makes the shared FontFile, OpenStream wraps it in an SDL_RWops, and the
 * stream's callbacks turn seeks and reads into FontFile::Read calls. Each stream has its own
 * position, while the descriptor and the pages are shared under the file's mutex.
 */
#include "engine/ui/FontFile.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

std::shared_ptr<FontFile> FontFile::Open(const std::filesystem::path& file, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        // The message is built before the close below, which could overwrite errno.
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    // The constructor is private, which rules out make_shared here.
    return std::shared_ptr<FontFile>(new FontFile(fd, static_cast<std::int64_t>(info.st_size)));
}

FontFile::~FontFile() { ::close(fd_); }

// The page holding `at`, read into a new page or the least recently used one if none does; null
// past the end of the file or on a read error.
const FontFile::Page* FontFile::PageAt(std::int64_t at) {
    // Rounds down to a page boundary: at 5000 gives start 4096.
    const std::int64_t start = at - at % kPageBytes;
    Page* victim = nullptr;
    for (Page& p : pages_) {
        if (p.start == start) {
            p.lastUsed = ++uses_;
            // A page cut short by the end of the file stays cached, so offsets beyond its length
            // are answered without another read.
            return at < p.start + p.length ? &p : nullptr;
        }
        if (victim == nullptr || p.lastUsed < victim->lastUsed) victim = &p;
    }
    if (pages_.size() < kMaxPages) {
        victim = &pages_.emplace_back();
        victim->bytes.resize(static_cast<std::size_t>(kPageBytes));
    }
    ssize_t got = 0;
    do {
        // pread takes its offset as an argument and leaves the descriptor's own untouched; a call
        // interrupted by a signal is repeated.
        got = ::pread(fd_, victim->bytes.data(), static_cast<std::size_t>(kPageBytes), static_cast<off_t>(start));
    } while (got < 0 && errno == EINTR);
    if (got < 0) got = 0;
    victim->start = start;
    victim->length = got;
    victim->lastUsed = ++uses_;
    return at < start + got ? victim : nullptr;
}

std::size_t FontFile::Read(std::int64_t at, void* out, std::size_t count) {
    std::lock_guard lock(mutex_);
    auto* to = static_cast<char*>(out);
    std::size_t done = 0;
    while (done < count) {
        const std::int64_t from = at + static_cast<std::int64_t>(done);
        const Page* page = PageAt(from);
        if (page == nullptr) break;
        // Copies up to the end of this page; the loop goes on in the next. Ten bytes from 4090
        // come as 6 from the first page and 4 from the page at 4096.
        const auto n = std::min<std::size_t>(count - done, static_cast<std::size_t>(page->start + page->length - from));
        std::memcpy(to + done, page->bytes.data() + (from - page->start), n);
        done += n;
    }
    return done;
}

namespace {

struct Stream {
    std::shared_ptr<FontFile> file;
    std::int64_t position = 0;
};

Stream& Of(SDL_RWops* rw) { return *static_cast<Stream*>(rw->hidden.unknown.data1); }

Sint64 StreamSize(SDL_RWops* rw) { return Of(rw).file->size(); }

Sint64 StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    Stream& s = Of(rw);
    // Whatever is neither SET nor CUR counts from the end of the file. Seeking past the end is
    // accepted, and a read there returns 0.
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? s.position : s.file->size();
    if (base + offset < 0) return SDL_SetError("font stream: seek before the start");
    s.position = base + offset;
    return s.position;
}

size_t StreamRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    Stream& s = Of(rw);
    if (size == 0) return 0;
    const std::size_t got = s.file->Read(s.position, out, size * count);
    s.position += static_cast<std::int64_t>(got);
    // SDL expects whole items, but the position moves by the bytes copied: 10 bytes read as 4-byte
    // items report 2 and advance 10.
    return got / size;
}

size_t StreamWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("font stream: read-only");
    return 0;
}

int StreamClose(SDL_RWops* rw) {
    // Frees the Stream on return and with it this stream's share of the file; the last share to go
    // closes the descriptor.
    const std::unique_ptr<Stream> s(static_cast<Stream*>(rw->hidden.unknown.data1));
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

SDL_RWops* FontFile::OpenStream(const std::shared_ptr<FontFile>& file, std::string& error) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        error = std::string("cannot open a font stream: ") + SDL_GetError();
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = new Stream{file, 0};  // StreamClose takes it back
    rw->size = StreamSize;
    rw->seek = StreamSeek;
    rw->read = StreamRead;
    rw->write = StreamWrite;
    rw->close = StreamClose;
    return rw;
}

}  // namespace engine

/*
 * Keeps one process-wide list of sound items, filled either from a checksummed cache file or by
 * calling the game's source function. The first call to Entries with a source set does the filling
 * under a mutex, on the loader thread or on the caller's, and later calls return the same list.
 * Encode and Decode turn the list into bytes and back, field by field in the same order. The
 * source must be set before loading starts, and Install then copies the list into a toolkit,
 * waiting if the loader is still at work.
 */
#include "platform/audio/audio_library.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/audio/audio_toolkit.h"
#include "platform/content/atomic_file.h"
#include "platform/content/paths.h"
#include "platform/core/log.h"

namespace engine {

namespace {
struct Library {
    std::mutex mutex;
    AudioLibrary::Source source;
    std::vector<AudioLibrary::Entry> entries;
    std::string cacheFile;
    bool fromCache = false;
    // read without the lock, which a rendering thread holds for its whole work
    std::atomic<bool> rendered{false}, background{false};
    std::thread loader;
};
Library& TheLibrary() {
    // Never deleted, so references handed out by Entries outlast static destruction, and a loader
    // not yet joined is not destroyed while joinable, which would terminate the process.
    static Library* l = new Library;
    return *l;
}

// The cache: a magic word, the items with their clips, and an FNV-1a sum of all before it.
constexpr char kMagic[8] = {'T', 'V', 'S', 'N', 'D', 'C', '0', '1'};

uint64_t Fnv(const char* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    // The cast keeps a byte of 0x80 or more from sign-extending into the upper bits where char is
    // signed.
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    return h;
}

class Writer {
public:
    std::string out;
    // Copies the value's bytes in the machine's own order and width, so Get must read with exactly
    // the type that was put.
    template <class T> void Put(T v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void Text(const std::string& s) {
        Put(static_cast<uint32_t>(s.size()));
        out += s;
    }
};

class Reader {
public:
    // Keeps a reference, so the bytes must outlive the reader. Reading begins after the magic word
    // and stops at `end`, which leaves out the sum.
    Reader(const std::string& in, size_t end) : in_(in), end_(end) {}
    template <class T> bool Get(T& v) {
        if (at_ + sizeof v > end_) return false;
        std::memcpy(&v, in_.data() + at_, sizeof v);
        at_ += sizeof v;
        return true;
    }
    bool Text(std::string& s) {
        uint32_t n = 0;
        if (!Get(n) || at_ + n > end_) return false;
        s.assign(in_.data() + at_, n);
        at_ += n;
        return true;
    }
    bool Samples(std::vector<int16_t>& v, uint64_t count) {
        // Divides the room left rather than multiplying the count, which could overflow for a huge
        // count. With 10 bytes left, 5 samples pass and 6 are refused before anything is resized.
        if (count > (end_ - at_) / sizeof(int16_t)) return false;
        v.resize(static_cast<size_t>(count));
        std::memcpy(v.data(), in_.data() + at_, count * sizeof(int16_t));
        at_ += count * sizeof(int16_t);
        return true;
    }
    bool done() const { return at_ == end_; }

private:
    const std::string& in_;
    size_t end_, at_ = sizeof kMagic;
};

std::string Encode(const std::vector<AudioLibrary::Entry>& entries) {
    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.Put(static_cast<uint32_t>(entries.size()));
    for (auto& e : entries) {
        w.Text(e.name);
        w.Text(e.category);
        w.Put(e.volume);
        w.Put(static_cast<uint8_t>(e.loop));
        w.Put(static_cast<int32_t>(e.maxInstances));
        w.Put(static_cast<uint32_t>(e.clips.size()));
        for (auto& c : e.clips) {
            w.Text(c->name);
            w.Put(static_cast<uint64_t>(c->samples.size()));
            w.out.append(reinterpret_cast<const char*>(c->samples.data()), c->samples.size() * sizeof(int16_t));
        }
    }
    // The sum is computed before Put appends it, so it covers the magic word and all items but not
    // itself.
    w.Put(Fnv(w.out.data(), w.out.size()));
    return w.out;
}

// Fills `out` only when the whole input checks out. An empty list takes 20 bytes: 8 of magic, 4 of
// count and 8 of sum, so `end` is 12 and the reader is done right after the count.
bool Decode(const std::string& in, std::vector<AudioLibrary::Entry>& out) {
    if (in.size() < sizeof kMagic + sizeof(uint64_t) || std::memcmp(in.data(), kMagic, sizeof kMagic) != 0) return false;
    const size_t end = in.size() - sizeof(uint64_t);
    uint64_t sum = 0;
    std::memcpy(&sum, in.data() + end, sizeof sum);
    if (sum != Fnv(in.data(), end)) return false;
    Reader r(in, end);
    uint32_t n = 0;
    if (!r.Get(n)) return false;
    std::vector<AudioLibrary::Entry> entries;
    for (uint32_t i = 0; i < n; ++i) {
        AudioLibrary::Entry e;
        uint8_t loop = 0;
        int32_t maxInstances = 0;
        uint32_t clips = 0;
        if (!r.Text(e.name) || !r.Text(e.category) || !r.Get(e.volume) || !r.Get(loop) || !r.Get(maxInstances) ||
            !r.Get(clips))
            return false;
        e.loop = loop != 0;
        e.maxInstances = maxInstances;
        for (uint32_t k = 0; k < clips; ++k) {
            auto c = std::make_shared<AudioClip>();
            uint64_t count = 0;
            if (!r.Text(c->name) || !r.Get(count) || !r.Samples(c->samples, count)) return false;
            e.clips.push_back(std::move(c));
        }
        entries.push_back(std::move(e));
    }
    // Bytes left over after the last item mean the layout does not match, even with a correct sum.
    if (!r.done()) return false;
    out = std::move(entries);
    return true;
}

bool ReadCache(const std::filesystem::path& path, std::vector<AudioLibrary::Entry>& out) {
    // Opened at the end so that tellg gives the size. A missing file fails quietly, while one that
    // does not decode logs a warning.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const auto size = static_cast<std::streamoff>(in.tellg());
    if (size <= 0) return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return false;
    if (Decode(bytes, out)) return true;
    LogLine(LogLevel::Warning) << "sound cache " << path.string() << " is damaged: rendering the sounds again";
    return false;
}

} // namespace

void AudioLibrary::SetCacheFile(std::string name) {
    auto& l = TheLibrary();
    std::lock_guard lock(l.mutex);
    l.cacheFile = std::move(name);
}

bool AudioLibrary::fromCache() {
    auto& l = TheLibrary();
    std::lock_guard lock(l.mutex);
    return l.fromCache;
}

void AudioLibrary::ResetForTests() {
    // Joined before locking, because the loader needs the same mutex to finish.
    JoinBackgroundLoad();
    auto& l = TheLibrary();
    std::lock_guard lock(l.mutex);
    l.entries.clear();
    l.source = nullptr;
    l.rendered = l.background = l.fromCache = false;
}

bool AudioLibrary::ready() { return TheLibrary().rendered.load(std::memory_order_acquire); }

bool AudioLibrary::loadingInBackground() { return TheLibrary().background.load(); }

void AudioLibrary::LoadInBackground() {
    auto& l = TheLibrary();
    std::lock_guard lock(l.mutex);
    // A finished thread stays joinable until joined, so a second call starts nothing.
    if (l.rendered || !l.source || l.loader.joinable()) return;
    l.background = true;
    l.loader = std::thread([] { Entries(); });
}

void AudioLibrary::JoinBackgroundLoad() {
    auto& l = TheLibrary();
    std::thread t;
    {
        std::lock_guard lock(l.mutex);
        // Moved out under the lock but joined outside it: joining while holding the mutex would
        // deadlock with Entries. A second call finds an empty thread and returns at once.
        t = std::move(l.loader);
    }
    if (t.joinable()) t.join();
}

void AudioLibrary::SetSource(Source source) {
    auto& l = TheLibrary();
    std::lock_guard lock(l.mutex);
    if (!l.rendered) l.source = std::move(source);
}

const std::vector<AudioLibrary::Entry>& AudioLibrary::Entries() {
    auto& l = TheLibrary();
    std::unique_lock lock(l.mutex);
    // rendered once: the loader thread and the toolkit may both ask
    if (l.rendered || !l.source) return l.entries;
    std::filesystem::path cache;
    if (!l.cacheFile.empty()) {
        try {
            cache = std::filesystem::path(Paths::PersistentData()) / l.cacheFile;
        } catch (const std::exception& e) {
            LogLine(LogLevel::Warning) << "no sound cache: " << e.what();
        }
    }
    if (!cache.empty() && ReadCache(cache, l.entries)) {
        l.fromCache = true;
        l.rendered.store(true, std::memory_order_release);
        return l.entries;
    }
    // Runs with the mutex held, so the source must not call back into library functions that lock
    // it. If it throws, `rendered` stays false.
    l.entries = l.source();
    // Set only after the list is complete; the release pairs with the acquire in ready().
    l.rendered.store(true, std::memory_order_release);
    if (cache.empty()) return l.entries;
    // written after the lock: whoever waits for the sounds has them; the entries no longer change.
    // A cache that cannot be written only costs the next launch the rendering.
    lock.unlock();
    std::string error;
    if (!AtomicFile::Write(cache, Encode(l.entries), &error, false))
        LogLine(LogLevel::Warning) << "sound cache not written: " << error;
    return l.entries;
}

void AudioLibrary::Install(AudioToolkit& toolkit) {
    // A category that already exists is kept, along with its volume and pause state.
    if (!toolkit.FindCategory("Music")) toolkit.AddCategory("Music");
    if (!toolkit.FindCategory("Sound")) toolkit.AddCategory("Sound");
    for (auto& e : Entries()) {
        AudioItem& item = toolkit.AddItem(e.name, e.category, e.clips, e.volume, e.loop);
        item.maxInstances = e.maxInstances;
    }
}

} // namespace engine

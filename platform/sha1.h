#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

constexpr size_t kSha1Size = 20;

// SHA-1 from a library the system has: nettle on Linux, Windows' own
// cryptography (CNG) on Windows.
class Sha1 {
public:
    Sha1();
    ~Sha1();
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;

    void update(const uint8_t* bytes, size_t count);
    // The digest of everything given; the object is then spent.
    void finish(uint8_t digest[kSha1Size]);

private:
    struct State;
    std::unique_ptr<State> state_;
};

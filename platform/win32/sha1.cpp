#include "platform/sha1.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstring>

// CNG hashes in chunks of at most 4 GiB a call; the objects are the
// system's, so a failure to make them (which a working system does not have)
// leaves a digest of zeros, which matches no checksum.
struct Sha1::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
};

Sha1::Sha1() : state_(new State) {
    if (BCryptOpenAlgorithmProvider(&state_->algorithm, BCRYPT_SHA1_ALGORITHM, nullptr, 0) == 0) {
        BCryptCreateHash(state_->algorithm, &state_->hash, nullptr, 0, nullptr, 0, 0);
    }
}

Sha1::~Sha1() {
    if (state_->hash != nullptr) BCryptDestroyHash(state_->hash);
    if (state_->algorithm != nullptr) BCryptCloseAlgorithmProvider(state_->algorithm, 0);
}

void Sha1::update(const uint8_t* bytes, size_t count) {
    if (state_->hash == nullptr) return;
    while (count > 0) {
        ULONG chunk = count > 0x40000000u ? 0x40000000u : static_cast<ULONG>(count);
        BCryptHashData(state_->hash, const_cast<PUCHAR>(bytes), chunk, 0);
        bytes += chunk;
        count -= chunk;
    }
}

void Sha1::finish(uint8_t digest[kSha1Size]) {
    std::memset(digest, 0, kSha1Size);
    if (state_->hash != nullptr) BCryptFinishHash(state_->hash, digest, kSha1Size, 0);
}

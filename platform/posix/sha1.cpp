/*
 * Hashes through nettle, whose context stays out of the header.
 */
#include "platform/sha1.h"

#include <nettle/sha1.h>

struct Sha1::State {
    sha1_ctx context;
};

Sha1::Sha1() : state_(new State) { sha1_init(&state_->context); }

// unique_ptr can delete State only where it is complete.
Sha1::~Sha1() = default;

void Sha1::update(const uint8_t* bytes, size_t count) { sha1_update(&state_->context, count, bytes); }

void Sha1::finish(uint8_t digest[kSha1Size]) { sha1_digest(&state_->context, kSha1Size, digest); }

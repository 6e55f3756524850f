#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// The purchase data of the desktop's test store, as a phone's store gives it: the purchase itself (a JSON
// text) and a signature over exactly that text, made with a key that the store and the stand-in game
// server share (HMAC-SHA256). The game passes the whole text on unchanged; only the server reads it.
struct StoreReceipt {
    std::string orderId;
    std::string productId;
    int64_t purchaseTime = 0;  // milliseconds since the epoch
};

// The signed purchase data; empty when the key is empty (nothing can be signed without one).
std::string SignStoreReceipt(const std::string& key, const StoreReceipt& receipt);
// True when the text is purchase data signed with this key, and then fills out; false for anything else
// (unreadable, forged, altered, another key, an empty key).
bool ReadStoreReceipt(const std::string& key, const std::string& text, StoreReceipt& out);
// A new order id for the test store: "TEST." and 16 random hex digits.
std::string NewTestOrderId();

}  // namespace testsupport

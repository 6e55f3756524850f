#include "tools/lib/StoreReceipt.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <random>

#include "net/NJsonText.h"

namespace testsupport {

namespace {

std::string Signature(const std::string& key, const std::string& text) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &length))
        return std::string();
    std::string hex;
    char digit[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(digit, sizeof digit, "%02x", mac[i]);
        hex += digit;
    }
    return hex;
}

std::string Compact(const NJson::Value& value) {
    NJson::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return NJson::writeString(writer, value);
}

}  // namespace

std::string SignStoreReceipt(const std::string& key, const StoreReceipt& receipt) {
    if (key.empty()) return std::string();
    NJson::Value purchase(NJson::objectValue);
    purchase["orderId"] = receipt.orderId;
    purchase["productId"] = receipt.productId;
    purchase["purchaseTime"] = NJson::Int64(receipt.purchaseTime);
    NJson::Value signed_(NJson::objectValue);
    signed_["json"] = Compact(purchase);
    signed_["signature"] = Signature(key, signed_["json"].asString());
    return Compact(signed_);
}

bool ReadStoreReceipt(const std::string& key, const std::string& text, StoreReceipt& out) {
    if (key.empty()) return false;
    NJson::Value signed_, purchase;
    if (!NJsonParse(text, signed_) || !signed_.isObject() || !signed_["json"].isString() ||
        !signed_["signature"].isString())
        return false;
    const std::string json = signed_["json"].asString();
    const std::string expected = Signature(key, json), given = signed_["signature"].asString();
    if (expected.empty() || given.size() != expected.size() ||
        CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0)
        return false;
    if (!NJsonParse(json, purchase) || !purchase.isObject() || !purchase["orderId"].isString() ||
        !purchase["productId"].isString() || !purchase["purchaseTime"].isIntegral())
        return false;
    out.orderId = purchase["orderId"].asString();
    out.productId = purchase["productId"].asString();
    out.purchaseTime = purchase["purchaseTime"].asInt64();
    return !out.orderId.empty();
}

std::string NewTestOrderId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string id = "TEST.";
    for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[digit(device)];
    return id;
}

}  // namespace testsupport

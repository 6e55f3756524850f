/*
 * Checks the checksum, cipher, mutex, thread and datagram classes of net against fixed values or
 * values recomputed in the test. The checksum and cipher tests are plain calls on byte buffers.
 * The thread and datagram tests run real threads and sockets, so they poll with WaitFor until a
 * condition holds or a deadline passes. Both test subclasses stop their thread in their own
 * destructor, before their members go. BindUdp and FreeRun occupy ports so that the port search in
 * Init can be observed.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/startup/NSettings.h"
#include "net/CJvCryption.h"
#include "net/CMyCRC.h"
#include "net/CMyUDP.h"
#include "net/CThread.h"

namespace {

// Takes the characters without a terminating zero, so "123456789" gives exactly 9 bytes.
std::vector<uint8_t> Of(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(CMyCRC, MostSignificantBitFirstWithItsPolynomial) {
    CMyCRC crc;
    EXPECT_EQ(crc.GetTable(0), 0u);
    EXPECT_EQ(crc.GetTable(1), CMyCRC::kPolynomial);
    // 0x02: one more shift of the polynomial, whose top bit is clear.
    EXPECT_EQ(crc.GetTable(2), CMyCRC::kPolynomial << 1);
    // With just the top bit set, this byte tells a table built from the most significant bit apart
    // from a reflected one.
    const uint8_t high = 0x80;
    EXPECT_EQ(crc.CheckCRC(&high, 1, 0), 0xDE93F86Fu);
    std::vector<uint8_t> digits = Of("123456789");
    EXPECT_EQ(crc.CheckCRC(digits.data(), 9, 0), 0x48F2AE19u);
    // The start value carries a run on: two halves give the whole.
    EXPECT_EQ(crc.CheckCRC(digits.data() + 4, 5, crc.CheckCRC(digits.data(), 4, 0)), 0x48F2AE19u);

    // The register written behind the data, high byte first, leaves 0; any changed byte does not.
    std::vector<uint8_t> message = Of("a monster line");
    // The register gives up its top byte first, so shifts of 24, 16, 8 and 0 feed back the very
    // byte due next. Each lookup then hits entry 0, which is 0, and the register empties.
    const uint32_t r = crc.CheckCRC(message.data(), int(message.size()), 0);
    for (int i = 3; i >= 0; --i) message.push_back(uint8_t(r >> (8 * i)));
    EXPECT_EQ(crc.CheckCRC(message.data(), int(message.size()), 0), 0u);
    // Covers the 14 text bytes and the 4 register bytes behind them, one flipped bit at a time.
    for (size_t i = 0; i < message.size(); ++i) {
        std::vector<uint8_t> changed = message;
        changed[i] ^= 0x10;
        EXPECT_NE(crc.CheckCRC(changed.data(), int(changed.size()), 0), 0u) << i;
    }
}

// Neither the start value nor the result is inverted. The usual CRC-32 gives 0xCBF43926 for the
// same digits, so a library routine can't simply replace this one.
TEST(CJvCryption, IeeeCrcFromZeroNotInverted) {
    const uint8_t one = 0x01;
    EXPECT_EQ(JvCRC32(&one, 1), 0x77073096u);
    std::vector<uint8_t> digits = Of("123456789");
    EXPECT_EQ(JvCRC32(digits.data(), 9), 0x2DFD2D88u);
    EXPECT_EQ(JvCRC32(digits.data(), 0), 0u);
}

// Key halves here are 0x11223344 ^ 0x01020304 = 0x10203040 and 0xA0B0C0D0 ^ 0x0A0B0C0D =
// 0xAABBCCDD, stored as 40 30 20 10 DD CC BB AA.
TEST(CJvCryption, KeystreamOfKeyGeneratorAndLength) {
    CJvCryption c(0x11223344u, 0x01020304u, 0xA0B0C0D0u, 0x0A0B0C0Du);
    // Each half of the key is the XOR of one pair of words, low byte first.
    const uint8_t key[8] = {0x40, 0x30, 0x20, 0x10, 0xDD, 0xCC, 0xBB, 0xAA};
    EXPECT_EQ(std::memcmp(c.GetKey(), key, 8), 0);

    const stJvCipherSettings& s = GetJvCipherSettings();
    // The cipher XORs its keystream onto the input, so zero bytes in give the bare keystream out.
    std::vector<uint8_t> zero(10, 0), out(10);
    c.JvEncryptionFast(10, zero.data(), out.data());
    const uint8_t length = uint8_t(10u * s.lengthFactor);
    // The state is 16 bits wide and wraps on each multiplication; its high byte goes into the
    // stream. Ten bytes are enough to show the key index wrapping: bytes 8 and 9 use key[0] and
    // key[1] again.
    uint16_t state = s.seed;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(out[i], uint8_t(key[i % 8] ^ (state >> 8) ^ length)) << i;
        state = uint16_t(state * s.stateFactor);
    }
    // The length takes part: the same bytes in a longer run encipher differently.
    std::vector<uint8_t> longer(11, 0), out2(11);
    // The two length bytes differ by lengthFactor modulo 256, so this holds as long as the low
    // byte of that factor is not zero.
    c.JvEncryptionFast(11, longer.data(), out2.data());
    EXPECT_NE(std::memcmp(out.data(), out2.data(), 10), 0);

    std::vector<uint8_t> text = Of("The quirbo bounces off the wall"), back(text.size());
    std::vector<uint8_t> sealed(text.size());
    c.JvEncryptionFast(int(text.size()), text.data(), sealed.data());
    EXPECT_NE(sealed, text);
    // Decryption needs the same length as encryption, because the length is part of the keystream.
    c.JvDecryptionFast(int(text.size()), sealed.data(), back.data());
    EXPECT_EQ(back, text);
}

TEST(CJvCryption, CrcTrailerRoundTripAndEveryChangeIsCaught) {
    CJvCryption c(1, 2, 3, 4);
    std::vector<uint8_t> data = Of("Hello!");
    // The length passed to the cipher counts the trailer: 6 characters plus 4 make 10, and
    // decryption reports 6.
    data.resize(data.size() + 4);  // room for the trailer
    std::vector<uint8_t> sealed(data.size()), back(data.size());
    ASSERT_TRUE(c.JvEncryptionWithCRC32(int(data.size()), data.data(), sealed.data()));
    const uint32_t crc = JvCRC32(data.data(), 6);
    // The trailer holds the CRC of the plain bytes, low byte first, and is itself not enciphered.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sealed[6 + i], uint8_t(crc >> (8 * i)));
    ASSERT_EQ(c.JvDecryptionWithCRC32(int(sealed.size()), sealed.data(), back.data()), 6);
    EXPECT_EQ(std::string(back.begin(), back.begin() + 6), "Hello!");
    // A change in the first 6 bytes alters the decrypted text and so its CRC; a change in the last
    // 4 alters the stored CRC. Either way the two disagree.
    for (size_t i = 0; i < sealed.size(); ++i) {
        std::vector<uint8_t> changed = sealed;
        changed[i] ^= 0x01;
        EXPECT_EQ(c.JvDecryptionWithCRC32(int(changed.size()), changed.data(), back.data()), -1) << i;
    }
    // Another key does not open it.
    CJvCryption other(1, 2, 3, 5);
    EXPECT_EQ(other.JvDecryptionWithCRC32(int(sealed.size()), sealed.data(), back.data()), -1);
    // In place, and the shortest run: the trailer alone.
    std::vector<uint8_t> inPlace = data;
    ASSERT_TRUE(c.JvEncryptionWithCRC32(int(inPlace.size()), inPlace.data(), inPlace.data()));
    EXPECT_EQ(inPlace, sealed);
    // Four bytes carry an empty payload, so 0 is a success and -1 the failure. Callers must
    // compare with -1 or test for a negative value, not treat 0 as an error.
    uint8_t four[4] = {9, 9, 9, 9}, four2[4];
    ASSERT_TRUE(c.JvEncryptionWithCRC32(4, four, four2));
    EXPECT_EQ(c.JvDecryptionWithCRC32(4, four2, four), 0);
    EXPECT_FALSE(c.JvEncryptionWithCRC32(3, four, four2));
    EXPECT_EQ(c.JvDecryptionWithCRC32(3, four, four2), -1);
}

TEST(CJvCryption, RandomBytesAreNeverZeroAndTheSpareCipherHasItsOwnKey) {
    uint8_t a[8], b[8];
    bool differ = false;
    // 200 rounds of two 8-byte runs look at 3200 bytes; evenly spread bytes would include about 12
    // zeros.
    for (int round = 0; round < 200; ++round) {
        CJvCryption::MakeRand(a);
        CJvCryption::MakeRand(b);
        for (int i = 0; i < 8; ++i) {
            ASSERT_NE(a[i], 0);
            ASSERT_NE(b[i], 0);
        }
        differ = differ || std::memcmp(a, b, 8) != 0;
    }
    EXPECT_TRUE(differ);

    const stJvCipherSettings& s = GetJvCipherSettings();
    CMyEncrypt spare;
    CJvCryption tcp(s.tcpKeyWords[0], s.tcpKeyWords[1], s.tcpKeyWords[2], s.tcpKeyWords[3]);
    // No room is added for the trailer here, so the last 4 of the 18 characters are not carried
    // and 14 come back.
    std::vector<uint8_t> data = Of("guild raid at nine"), sealed(data.size()), back(data.size());
    ASSERT_TRUE(spare.EncryptionWithCRC32(int(data.size()), data.data(), sealed.data()));
    EXPECT_EQ(spare.DecryptionWithCRC32(int(sealed.size()), sealed.data(), back.data()),
              int(data.size()) - 4);
    EXPECT_EQ(tcp.JvDecryptionWithCRC32(int(sealed.size()), sealed.data(), back.data()), -1);
}

TEST(CMutex, LocksAcrossThreadsAndRefusesASecondLockOnOneThread) {
    CMutex mutex;
    ASSERT_TRUE(mutex.IsUsable());
    long counter = 0;
    auto work = [&] {
        // The counter is a plain long, so the lock alone keeps the increments of both threads from
        // being lost.
        for (int i = 0; i < 20000; ++i) {
            CMutexHold hold(mutex);
            ASSERT_TRUE(hold.IsHeld());
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
    // It does not nest: the second lock is refused instead of hanging the thread.
    ASSERT_TRUE(mutex.On());
    EXPECT_FALSE(mutex.On());
    // One Off is enough, as the refused On took nothing. The On below then succeeds although the
    // unused hold is still in scope.
    mutex.Off();
    CMutexHold unused(mutex, false);
    EXPECT_FALSE(unused.IsHeld());
    EXPECT_TRUE(mutex.On());
    mutex.Off();
}

// Counts its rounds until IsRun turns false. The short sleep keeps the wait in End to about one
// round.
class CountingThread : public CThread {
public:
    // The thread runs ThreadProc and touches rounds, both of this class, so it must be stopped
    // here; the base destructor runs too late.
    ~CountingThread() override { End(); }
    std::atomic<int> rounds{0};

protected:
    void ThreadProc() override {
        while (IsRun()) {
            ++rounds;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

// Polls about once a millisecond and returns false once the deadline has passed. The condition is
// tested before the clock, so one that already holds succeeds even with ms at 0.
bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(CThread, StartsOnceStopsAndStartsAgain) {
    CountingThread t;
    EXPECT_FALSE(t.IsRun());
    t.End();  // not running: nothing to wait for
    ASSERT_TRUE(t.Begin());
    EXPECT_TRUE(t.IsRun());
    ASSERT_TRUE(WaitFor([&] { return t.rounds > 3; }));
    EXPECT_TRUE(t.Begin());  // already running: no second thread
    t.End();
    EXPECT_FALSE(t.IsRun());
    const int stopped = t.rounds;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(t.rounds, stopped);  // joined: nothing runs after End
    // The count goes on from its old value after a restart, hence the comparison with stopped
    // rather than with 0.
    ASSERT_TRUE(t.Begin());
    ASSERT_TRUE(WaitFor([&] { return t.rounds > stopped; }));
    EXPECT_EQ(t.GetCreateError(), 0);
}

// A datagram socket on loopback; Parse sees what Update hands it.
class RecordingUdp : public CMyUDP {
public:
    // The thread stops before this class goes.
    ~RecordingUdp() override { Close(); }
    // Filled during Update, on the test's own thread, so it is read without a lock.
    std::vector<std::string> parsed;
    void Parse(const char* bytes, int length) override { parsed.emplace_back(bytes, size_t(length)); }
};

// Returns a bound socket that the caller must close, or -1 if the port is taken. Port 0 lets the
// system choose.
int BindUdp(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A port with the four after it free, the five of them held by the returned sockets.
uint16_t FreeRun(std::vector<int>& held) {
    // The probe is closed before the run is bound, so another program may take one of the ports in
    // between; the attempt then gives back what it bound and a new base is tried.
    for (int attempt = 0; attempt < 50; ++attempt) {
        int probe = BindUdp(0);
        sockaddr_in a{};
        socklen_t n = sizeof(a);
        getsockname(probe, reinterpret_cast<sockaddr*>(&a), &n);
        const uint16_t base = ntohs(a.sin_port);
        ::close(probe);
        // Keeps base + 4 within 16 bits: 65534 + 4 would wrap to 2.
        if (base > 65000) continue;
        held.clear();
        for (int i = 0; i < 5; ++i) {
            int fd = BindUdp(uint16_t(base + i));
            if (fd < 0) break;
            held.push_back(fd);
        }
        if (held.size() == 5) return base;
        for (int fd : held) ::close(fd);
    }
    held.clear();
    return 0;
}

TEST(CMyUDP, BindsTheFirstFreeOfFivePorts) {
    std::vector<int> held;
    const uint16_t base = FreeRun(held);
    ASSERT_NE(base, 0);
    // All five taken: refused, nothing opened, no thread.
    RecordingUdp udp;
    EXPECT_FALSE(udp.Init(base));
    EXPECT_FALSE(udp.IsOpen());
    EXPECT_FALSE(udp.IsRun());
    // The first three taken: the fourth is used.
    for (int i = 3; i < 5; ++i) ::close(held[size_t(i)]);
    // Ports base + 3 and base + 4 are both free now; the lower one must win. The same object can
    // be initialised after a refused Init.
    ASSERT_TRUE(udp.Init(base));
    EXPECT_EQ(udp.GetPort(), base + 3);
    EXPECT_TRUE(udp.IsRun());
    for (int i = 0; i < 3; ++i) ::close(held[size_t(i)]);
    udp.Close();
    EXPECT_FALSE(udp.IsRun());
    EXPECT_FALSE(udp.IsOpen());
}

TEST(CMyUDP, ReceivedDatagramsQueueAndGoToParseOneAFrame) {
    RecordingUdp udp;
    ASSERT_TRUE(udp.Init(0));
    RecordingUdp sender;
    ASSERT_TRUE(sender.Init(0));
    std::vector<std::string> sent;
    for (int i = 0; i < 20; ++i) sent.push_back("datagram " + std::to_string(i));
    // Exactly kBufferSize bytes is the longest datagram that SendTo accepts; one byte more is
    // refused below.
    sent.push_back(std::string(CMyUDP::kBufferSize, 'x'));
    // Sent one at a time so that the small socket buffer never overflows.
    for (size_t i = 0; i < sent.size(); ++i) {
        ASSERT_TRUE(sender.SendTo("127.0.0.1", udp.GetPort(), sent[i].data(), int(sent[i].size())));
        ASSERT_TRUE(WaitFor([&] { return udp.GetQueueSize() == i + 1; }));
    }
    EXPECT_FALSE(sender.SendTo("127.0.0.1", udp.GetPort(), sent.back().data(), CMyUDP::kBufferSize + 1));
    EXPECT_FALSE(sender.SendTo("nowhere", udp.GetPort(), "a", 1));
    // One a frame, oldest first.
    udp.Update(0);
    ASSERT_EQ(udp.parsed.size(), 1u);
    EXPECT_EQ(udp.GetQueueSize(), sent.size() - 1);
    while (udp.parsed.size() < sent.size()) udp.Update(0);
    EXPECT_EQ(udp.parsed, sent);
    udp.Update(0);
    EXPECT_EQ(udp.parsed.size(), sent.size());

    // Many more than the queue holds: the rest are dropped, the queue stays bounded.
    std::string small = "s";
    for (size_t i = 0; i < CMyUDP::kMaxQueue + 50; ++i)
        sender.SendTo("127.0.0.1", udp.GetPort(), small.data(), 1);
    // The result is ignored on purpose: the socket buffer may drop datagrams before they reach the
    // queue, so just the upper bound is certain.
    WaitFor([&] { return udp.GetQueueSize() >= CMyUDP::kMaxQueue; }, 200);
    EXPECT_LE(udp.GetQueueSize(), CMyUDP::kMaxQueue);
}

TEST(CMyUDP, FriendListAndTheGamesOwnObjectStaysClosed) {
    RecordingUdp udp;
    udp.AddFriend(7);
    udp.AddFriend(9);
    udp.AddFriend(7);
    // The second 7 is ignored, and the order of first adding stays.
    EXPECT_EQ(udp.GetFriendList(), (std::vector<int64_t>{7, 9}));
    udp.RemoveFriend(7);
    EXPECT_EQ(udp.GetFriendList(), (std::vector<int64_t>{9}));
    udp.ClearFriend();
    EXPECT_TRUE(udp.GetFriendList().empty());
    // Nothing in the game initialises the global one.
    EXPECT_FALSE(g_Udp->IsOpen());
    EXPECT_FALSE(g_Udp->IsRun());
    EXPECT_TRUE(g_Udp->IsUsable());
}

}  // namespace

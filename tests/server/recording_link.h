#pragma once
// A Client_Link without sockets, for driving the server's parts in-process: every message sent
// waits for its peer's test to read it, in the order sent; every peer is connected until closed.
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "server/world/client_link.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Recording_Link final : public Client_Link {
public:
    using Bytes = std::vector<uint8_t>;

    bool Send(Peer_Id peer, const Bit_Stream& message, Delivery delivery) override
    {
        return Record(peer, message.Bytes(), delivery);
    }
    size_t Send_And_Flush(std::span<const Outgoing_Message> messages, int reliability, int channel) override
    {
        size_t taken = 0;
        for (const Outgoing_Message& message : messages)
            for (Peer_Id peer : message.to)
                taken += Record(peer, Bytes(message.data, message.data + message.length),
                                Delivery{MEDIUM_PRIORITY, reliability, channel})
                             ? 1
                             : 0;
        return taken;
    }
    void Close_Peer(Peer_Id peer, uint32_t reason) override { closed[peer] = reason; }
    bool Is_Connected(Peer_Id peer) const override { return closed.count(peer) == 0; }
    // 127.0.0.1 unless the test gave the peer another address.
    std::string Peer_Address(Peer_Id peer) const override
    {
        auto given = addresses.find(peer);
        return (given == addresses.end() ? "127.0.0.1" : given->second) + ":" + std::to_string(40000 + peer);
    }
    std::vector<Refused_Connects> Take_Refused_Connects() override { return {}; }

    // The next message of that type sent to peer (the others before it are passed over), with
    // its header; nothing when none was sent.
    template <typename Message>
    std::optional<Message> Next_Of(Peer_Id peer, Message_Header* header = nullptr)
    {
        std::deque<Bytes>& queue = waiting[peer];
        while (!queue.empty()) {
            const Bytes bytes = std::move(queue.front());
            queue.pop_front();
            Bit_Reader in(bytes.data(), bytes.size());
            Message_Header read;
            if (!Read_Header(in, read) || read.id != Message::ID)
                continue;
            Message message;
            if (!Read_Message(in, message) || in.Unread_Bytes() != 0)
                return std::nullopt;
            if (header)
                *header = read;
            return message;
        }
        return std::nullopt;
    }
    // No message with that id waits for peer (those passed over are gone).
    bool Nothing_Of(Peer_Id peer, uint8_t id)
    {
        for (const Bytes& bytes : waiting[peer]) {
            Bit_Reader in(bytes.data(), bytes.size());
            Message_Header header;
            if (Read_Header(in, header) && header.id == id)
                return false;
        }
        return true;
    }
    // The first message waiting for peer, whatever it is; nothing when none waits.
    std::optional<Bytes> Take_Next(Peer_Id peer)
    {
        std::deque<Bytes>& queue = waiting[peer];
        if (queue.empty())
            return std::nullopt;
        Bytes bytes = std::move(queue.front());
        queue.pop_front();
        return bytes;
    }
    // Everything waiting for peer, in the order sent; then nothing waits.
    std::deque<Bytes> Take_All(Peer_Id peer) { return std::exchange(waiting[peer], {}); }
    // Forgets what waits for every peer.
    void Drain() { waiting.clear(); }

    std::map<Peer_Id, uint32_t> closed; // peer -> reason
    std::map<Peer_Id, std::string> addresses; // peer -> "a.b.c.d", for the peers not from 127.0.0.1

private:
    bool Record(Peer_Id peer, const Bytes& bytes, Delivery)
    {
        if (!Is_Connected(peer))
            return false;
        waiting[peer].push_back(bytes);
        return true;
    }

    std::map<Peer_Id, std::deque<Bytes>> waiting;
};

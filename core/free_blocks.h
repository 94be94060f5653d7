#pragma once
// Free_Blocks: memory blocks of one size, kept on a free list once given back and handed out
// again before the heap is asked for more. Shots and the World's list nodes are made and ended
// by the hundred each pass, and a trip through malloc for each cost more than the rest of
// handling a shot. A block is handed out only while nobody uses it: Give puts it on the list,
// Take takes it off. The blocks of a size are shared by the whole program, which makes and ends
// its game objects on one thread, and are never handed back to the heap (there are at most as
// many as were in use at once). Under AddressSanitizer every block is the heap's, so that a use
// after the end is still caught.
#include <cstddef>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZORVA_FREE_BLOCKS_USE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVA_FREE_BLOCKS_USE_HEAP 1
#endif
#endif

template <size_t Size, size_t Align> class Free_Blocks {
public:
    static void* Take()
    {
#ifndef ZORVA_FREE_BLOCKS_USE_HEAP
        if (Block* block = free_list) {
            free_list = block->next;
            return block;
        }
#endif
        return ::operator new(Size);
    }

    static void Give(void* memory) noexcept
    {
#ifdef ZORVA_FREE_BLOCKS_USE_HEAP
        ::operator delete(memory);
#else
        free_list = ::new (memory) Block{free_list};
#endif
    }

private:
    struct Block {
        Block* next;
    };
    static_assert(Size >= sizeof(Block) && Align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                  "a block holds the list's link, and plain operator new aligns it");

    static inline Block* free_list = nullptr;
};

// The blocks of T's size and alignment.
template <typename T> using Free_Blocks_Of = Free_Blocks<sizeof(T), alignof(T)>;

// An allocator for node containers (std::list): single objects come from Free_Blocks, arrays
// from the heap.
template <typename T> struct Recycling_Allocator {
    using value_type = T;

    Recycling_Allocator() = default;
    template <typename U> Recycling_Allocator(const Recycling_Allocator<U>&) noexcept {}

    T* allocate(size_t n)
    {
        return n == 1 ? static_cast<T*>(Free_Blocks_Of<T>::Take()) : std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) noexcept
    {
        if (n == 1)
            Free_Blocks_Of<T>::Give(p);
        else
            std::allocator<T>().deallocate(p, n);
    }

    friend bool operator==(const Recycling_Allocator&, const Recycling_Allocator&) { return true; }
};

// A base that puts a class's objects made with new in Free_Blocks (class Bullet : ...,
// public Recycled<Bullet>). An object of a larger class derived from T takes the heap as usual.
template <typename T> class Recycled {
public:
    static void* operator new(size_t size)
    {
        return size == sizeof(T) ? Free_Blocks_Of<T>::Take() : ::operator new(size);
    }
    static void operator delete(void* memory, size_t size) noexcept
    {
        if (size == sizeof(T))
            Free_Blocks_Of<T>::Give(memory);
        else
            ::operator delete(memory);
    }
};

#pragma once
// Typed growable arrays in client memory, handed to GL by pointer when a
// collection draws (no buffer objects). The descriptive numbers (array type
// code, components, GL component type) travel with each instantiation.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "mapindoorsdk/engine/Vectors.h"

namespace indoor {

class Array {
public:
    enum Type { Int = 3, UnsignedShort = 5, UnsignedInt = 6, Float = 7, Vec2 = 27, Vec3 = 28, Vec4 = 29 };
    virtual ~Array() = default;
    virtual std::size_t elementSize() const = 0;
    // Null when empty.
    virtual const void* data() const = 0;
    virtual std::size_t byteSize() const = 0;
    virtual std::size_t count() const = 0;
    virtual void reserve(std::size_t n) = 0;
    virtual void resize(std::size_t n) = 0;
    virtual void removeLast() = 0;
    virtual void erase(std::size_t index) = 0;
    virtual void clear() = 0;
    int type() const { return type_; }
    int components() const { return components_; }
    int glType() const { return glType_; }

protected:
    Array(int type, int components, int glType) : type_(type), components_(components), glType_(glType) {}

private:
    int type_, components_, glType_;
};

// GL component types, so that this header needs no GL header.
inline constexpr int kGLFloat = 5126, kGLUnsignedShort = 5123, kGLInt = 5124, kGLUnsignedInt = 5125;

template <class T, int TypeCode, int Components, int GLType>
class TemplateArray final : public Array {
public:
    TemplateArray() : Array(TypeCode, Components, GLType) {}

    std::size_t elementSize() const override { return sizeof(T); }
    const void* data() const override { return items_.empty() ? nullptr : items_.data(); }
    std::size_t byteSize() const override { return items_.size() * sizeof(T); }
    std::size_t count() const override { return items_.size(); }
    void reserve(std::size_t n) override { items_.reserve(n); }
    void resize(std::size_t n) override { items_.resize(n); }
    void removeLast() override { items_.pop_back(); }
    void erase(std::size_t index) override { items_.erase(items_.begin() + std::ptrdiff_t(index)); }
    void clear() override { items_.clear(); }

    void append(const T& e) { items_.push_back(e); }
    // Before position index (count appends); e may be an element of this array.
    void insert(std::size_t index, T e) { items_.insert(items_.begin() + std::ptrdiff_t(index), e); }
    // Elements [start, end) become the n elements at first (a range of another array).
    void replace(std::size_t start, std::size_t end, const T* first, std::size_t n) {
        const std::size_t old = end - start;
        const std::size_t common = old < n ? old : n;
        for (std::size_t i = 0; i < common; ++i) items_[start + i] = first[i];
        if (n > old)
            items_.insert(items_.begin() + std::ptrdiff_t(start + old), first + old, first + n);
        else if (old > n)
            items_.erase(items_.begin() + std::ptrdiff_t(start + n), items_.begin() + std::ptrdiff_t(end));
    }
    T* at(std::size_t index) {
        if (index >= items_.size()) throw std::out_of_range("TemplateArray::at");
        return &items_[index];
    }
    const T* at(std::size_t index) const {
        if (index >= items_.size()) throw std::out_of_range("TemplateArray::at");
        return &items_[index];
    }
    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    std::size_t capacity() const { return items_.capacity(); }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + items_.size(); }

private:
    std::vector<T> items_;
};

using Vec2fArray = TemplateArray<Vec2f, Array::Vec2, 2, kGLFloat>;
using Vec3fArray = TemplateArray<Vec3f, Array::Vec3, 3, kGLFloat>;
using Vec4fArray = TemplateArray<Vec4f, Array::Vec4, 4, kGLFloat>;
using FloatArray = TemplateArray<float, Array::Float, 1, kGLFloat>;
using UShortArray = TemplateArray<std::uint16_t, Array::UnsignedShort, 1, kGLUnsignedShort>;
using IntArray = TemplateArray<int, Array::Int, 1, kGLInt>;
using UIntArray = TemplateArray<std::uint32_t, Array::UnsignedInt, 1, kGLUnsignedInt>;

}  // namespace indoor

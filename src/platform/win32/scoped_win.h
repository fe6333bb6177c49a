#pragma once
// Guards for what Windows hands out and wants back: whatever a guard holds is
// given back when the guard goes, on every path out of its scope. Every
// kernel handle, GDI object and device context of the program, its tools and
// its tests is held by one of these.

#include <cstdint>
#include <utility>

#include "platform/win_types.h"

// A kernel handle (a process, a token, a thread, an event, a timer, a file),
// closed with CloseHandle. Empty when the call that made it failed, which
// some calls say with null and CreateFile with INVALID_HANDLE_VALUE.
class ScopedHandle {
public:
    ScopedHandle() = default;
    explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
    ~ScopedHandle() { reset(); }
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, nullptr));
        return *this;
    }

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    // Closes the handle held, if any, and holds `handle` instead.
    void reset(HANDLE handle = nullptr) {
        if (*this) CloseHandle(handle_);
        handle_ = handle;
    }
    // Where a call that hands a handle out through a pointer (OpenProcessToken)
    // puts it; the handle held before is closed first.
    HANDLE* receive() {
        reset();
        return &handle_;
    }

private:
    HANDLE handle_ = nullptr;
};

// A GDI object of the program's own making (a font, a bitmap, a pen, a
// brush), deleted with DeleteObject. It must be selected out of every device
// context before the guard goes (ScopedSelectObject does that). Empty when
// the call that made it failed.
template <typename Object>
class ScopedGdiObject {
public:
    ScopedGdiObject() = default;
    explicit ScopedGdiObject(Object object) : object_(object) {}
    ~ScopedGdiObject() { reset(); }
    ScopedGdiObject(ScopedGdiObject&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ScopedGdiObject& operator=(ScopedGdiObject&& other) noexcept {
        if (this != &other) reset(std::exchange(other.object_, nullptr));
        return *this;
    }

    Object get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset(Object object = nullptr) {
        if (object_ != nullptr) DeleteObject(object_);
        object_ = object;
    }

private:
    Object object_ = nullptr;
};

using ScopedFont = ScopedGdiObject<HFONT>;
using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedPen = ScopedGdiObject<HPEN>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;

// A device context from GetDC, released with ReleaseDC. Null when GetDC failed.
class ScopedGetDC {
public:
    explicit ScopedGetDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~ScopedGetDC() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }
    ScopedGetDC(const ScopedGetDC&) = delete;
    ScopedGetDC& operator=(const ScopedGetDC&) = delete;

    operator HDC() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A memory device context (CreateCompatibleDC), deleted with DeleteDC. Null
// when it could not be made.
class ScopedMemoryDC {
public:
    explicit ScopedMemoryDC(HDC like) : dc_(CreateCompatibleDC(like)) {}
    ~ScopedMemoryDC() {
        if (dc_ != nullptr) DeleteDC(dc_);
    }
    ScopedMemoryDC(const ScopedMemoryDC&) = delete;
    ScopedMemoryDC& operator=(const ScopedMemoryDC&) = delete;

    operator HDC() const { return dc_; }

private:
    HDC dc_;
};

// An object selected into a device context; the object it replaced is
// selected back.
class ScopedSelectObject {
public:
    ScopedSelectObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~ScopedSelectObject() {
        if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }
    ScopedSelectObject(const ScopedSelectObject&) = delete;
    ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A picture whose pixels the program reads and writes directly: a 32-bit DIB
// section, top row first, selected into a memory device context of its own.
// Each pixel is 0x00RRGGBB. Not valid when the system could not make it;
// then it holds no pixels, and nothing can be drawn into it or read.
class DibSection {
public:
    DibSection(int32_t width, int32_t height)
        : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0), dc_(nullptr) {
        if (width_ == 0 || height_ == 0 || dc_ == nullptr) return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;  // negative: the top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_.reset(CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!bitmap_ || bits == nullptr) {
            bitmap_.reset();
            return;
        }
        bits_ = static_cast<uint32_t*>(bits);
        previous_ = SelectObject(dc_, bitmap_.get());
    }
    ~DibSection() {
        // Out of the DC before the bitmap's guard deletes it.
        if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    bool valid() const { return bits_ != nullptr; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    HDC dc() const { return dc_; }

    // Copies what `source` shows at (left, top) into the whole picture, and
    // waits until GDI has finished writing it; false if nothing was copied.
    bool copyFrom(HDC source, int32_t left, int32_t top) const {
        if (!valid() || !BitBlt(dc_, 0, 0, width_, height_, source, left, top, SRCCOPY)) return false;
        GdiFlush();  // GDI may batch the copy: the bits are only ours once it is done
        return true;
    }

    // Pixel (x, y); the caller keeps inside the picture.
    uint32_t pixel(int32_t x, int32_t y) const {
        return bits_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    }
    // The pixels, row after row; nullptr when not valid.
    const uint32_t* pixels() const { return bits_; }
    uint32_t* pixels() { return bits_; }

private:
    int32_t width_;
    int32_t height_;
    ScopedMemoryDC dc_;
    ScopedBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    uint32_t* bits_ = nullptr;
};

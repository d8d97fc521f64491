#pragma once
// A text that a worker thread reads while the user-interface thread may replace it (a
// sound file, the camera file, the log file). A new text is built aside and published
// whole by swapping one pointer under a short lock, so a reader gets either the old text
// or the new one, never a mixture; the copy a reader takes is made outside the lock.
#include <memory>
#include <mutex>
#include <string>
#include <utility>

class SharedText {
  public:
    SharedText() = default;
    explicit SharedText(std::string text) : text_(publish(std::move(text))) {}
    // Copyable with its record, so a record can be reset to its start values.
    SharedText(const SharedText& other) : text_(other.current()) {}
    SharedText& operator=(const SharedText& other) {
        replace(other.current());
        return *this;
    }
    SharedText& operator=(std::string text) {
        store(std::move(text));
        return *this;
    }

    // A copy of the text as it is now.
    std::string load() const {
        const std::shared_ptr<const std::string> text = current();
        return text ? *text : std::string();
    }
    void store(std::string text) { replace(publish(std::move(text))); }
    bool empty() const {
        const std::shared_ptr<const std::string> text = current();
        return !text || text->empty();
    }

  private:
    static std::shared_ptr<const std::string> publish(std::string text) {
        return std::make_shared<const std::string>(std::move(text));
    }
    std::shared_ptr<const std::string> current() const {
        std::lock_guard lock(mutex_);
        return text_;
    }
    // The text that was replaced is released after the lock, never under it.
    void replace(std::shared_ptr<const std::string> text) {
        {
            std::lock_guard lock(mutex_);
            text_.swap(text);
        }
    }

    mutable std::mutex mutex_;
    std::shared_ptr<const std::string> text_;
};

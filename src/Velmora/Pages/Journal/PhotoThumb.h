#pragma once

#include <QImage>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace velmora {

class BackgroundTask;
class MainQueue;

// One photo of the grid: its thumbnail on a rounded card, or the photo symbol while it loads,
// when it failed and when the photo has no file. The thumbnail is decoded on a worker when the
// cell first comes into view (is painted) and again after its file changes; leaving the view
// or a new file calls off a decode not yet done, and a decode under way stops where it is.
class PhotoThumb : public QWidget {
    Q_OBJECT
public:
    // Turns a file into a thumbnail; a null image for failure. Runs on a worker, and stops early
    // once its token is requested: the cell no longer needs the picture.
    using Decoder = std::function<QImage(const std::filesystem::path&, std::stop_token)>;

    static constexpr int height = 100;
    static constexpr qreal cornerRadius = 8;

    PhotoThumb(std::optional<std::filesystem::path> url, Decoder decoder,
               QWidget* parent = nullptr);
    ~PhotoThumb() override;

    const std::optional<std::filesystem::path>& url() const { return url_; }
    // A different file calls off the running decode; the current picture stays until the new
    // one arrives.
    void setUrl(std::optional<std::filesystem::path> url);

    // The decoded thumbnail; null while none has arrived or after a failed decode.
    const QImage& image() const { return image_; }
    bool isLoading() const { return task_ != nullptr; }
    // Calls off a decode not yet done; the next painting starts it again.
    void leaveView();

signals:
    // A decode ended and its result (possibly none) is shown.
    void loadFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startLoad();
    void finishLoad(unsigned long generation, const QImage& image);
    void cancelLoad();

    std::optional<std::filesystem::path> url_;
    Decoder decoder_;
    QImage image_;
    // The file whose decode has ended; none before the first.
    std::optional<std::filesystem::path> loadedUrl_;
    std::shared_ptr<BackgroundTask> task_;
    // Tells the result of the current decode apart from late ones of earlier files.
    unsigned long generation_ = 0;
    std::shared_ptr<MainQueue> queue_;
};

} // namespace velmora

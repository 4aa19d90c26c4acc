/*
 * Carries requests from calling threads to one worker thread that drives libcurl, and carries the
 * outcomes back. send prepares a Transfer on the caller's thread, queues it in incoming_, wakes
 * the worker and blocks until done is set. The worker's loop moves queued transfers to active_,
 * lets curl make progress, and passes those that completed, went quiet or were cancelled to
 * finish. The mutex covers the queue and the cancel and done flags; the rest of a Transfer is
 * handed to the worker with the queue and back with done. takeReply then gives the caller a reply
 * or an exception.
 */
#include "ZodezudArir/Networking/CurlTransport.h"

#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Models/DecimalText.h"
#include "ZodezudArir/Models/WeatherError.h"
#include "ZodezudArir/Networking/CurlURL.h"
#include "ZodezudArir/Networking/URLError.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace velmora {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr long maxConnectionsPerHost = 6;
// These are long because curl's variadic setopt functions read a long; an int there would be read
// wrongly where the sizes differ.
constexpr long maxRedirects = 20;
constexpr std::chrono::milliseconds longestPoll{1000};

// The static local runs the global initialisation once, even when several threads arrive together.
// Its result is kept, so after a failure later calls throw too.
void initializeCurl() {
    static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialized != CURLE_OK) {
        throw std::runtime_error("libcurl could not be initialised");
    }
}

CURLM* makeMultiHandle() {
    initializeCurl();
    CURLM* multi = curl_multi_init();
    if (!multi) {
        throw std::bad_alloc();
    }
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, maxConnectionsPerHost);
    return multi;
}

// Goes through double so that fractions of a second survive: 1.5 becomes 1500 ms in the clock's
// own ticks.
template <class Seconds> SteadyClock::duration steadyDuration(Seconds seconds) {
    return std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(seconds));
}

// The platform would load other schemes and hand back a response that is not HTTP; we never
// load them at all (no local files through the network layer) but report the same failure.
void requireHTTPScheme(const std::string& url) {
    // CURLU_NON_SUPPORT_SCHEME lets curl parse schemes it cannot load, so such a URL reaches the
    // scheme test below instead of being reported as unreadable. A text without a scheme does not
    // parse and gives badURL.
    CurlURL parsed;
    const auto scheme = parsed.set(CURLUPART_URL, url, CURLU_NON_SUPPORT_SCHEME)
                            ? parsed.get(CURLUPART_SCHEME)
                            : std::nullopt;
    if (!scheme) {
        throw URLError(URLError::badURL, "Unreadable URL: " + url);
    }
    if (*scheme != "http" && *scheme != "https") {
        throw WeatherError::decoding("a non-HTTP response");
    }
}

// Line breaks in a value would start a new header line; they are sent as spaces.
std::string headerLine(const std::string& name, const std::string& value) {
    std::string line = name + ": " + value;
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

// Translates curl's result into the URLError codes that callers sort failures by. The system error
// number matters for a refused connection alone: ENETUNREACH means this machine has no route,
// while ECONNREFUSED means the host did not accept. Results not listed become unknown.
int urlErrorCode(CURLcode result, long osErrno) {
    switch (result) {
    case CURLE_OPERATION_TIMEDOUT:
        return URLError::timedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
        return URLError::cannotFindHost;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return URLError::dnsLookupFailed;
    case CURLE_COULDNT_CONNECT:
        return osErrno == ENETUNREACH || osErrno == ENETDOWN ? URLError::notConnectedToInternet
                                                             : URLError::cannotConnectToHost;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return URLError::networkConnectionLost;
    case CURLE_PEER_FAILED_VERIFICATION:
        return URLError::serverCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_USE_SSL_FAILED:
        return URLError::secureConnectionFailed;
    case CURLE_URL_MALFORMAT:
        return URLError::badURL;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return URLError::unsupportedURL;
    case CURLE_TOO_MANY_REDIRECTS:
        return URLError::httpTooManyRedirects;
    case CURLE_WEIRD_SERVER_REPLY:
        return URLError::badServerResponse;
    case CURLE_BAD_CONTENT_ENCODING:
        return URLError::cannotDecodeContentData;
    default:
        return URLError::unknown;
    }
}

// Must run before the easy handle is cleaned up, because curl owns the header names and values;
// they are copied here. Repeated fields stay separate entries.
HTTPResponse responseOf(CURL* easy) {
    HTTPResponse response;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.statusCode = static_cast<int>(status);
    // Request -1: the header fields of the last response, after any redirects.
    curl_header* previous = nullptr;
    while (curl_header* field = curl_easy_nextheader(easy, CURLH_HEADER, -1, previous)) {
        response.headerFields.emplace_back(field->name, field->value);
        previous = field;
    }
    return response;
}

} // namespace

// Shared by the waiting sender and the worker, so it lives until both let go. It cannot be copied
// because curl holds raw pointers to errorText and to the object itself.
struct CurlTransport::Transfer {
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    SteadyClock::duration idleLimit{};
    std::size_t maxBodyBytes = 0;

    // Touched only by the worker until `done`.
    SteadyClock::time_point lastData;
    std::vector<std::uint8_t> body;
    // Set when the body passed its limit or memory for it ran out; the transfer was ended.
    bool bodyRefused = false;
    TransferEnd end = TransferEnd::completed;
    CURLcode result = CURLE_OK;
    long osErrno = 0;
    HTTPResponse response;

    // Guarded by the transport's mutex.
    bool cancelRequested = false;
    bool done = false;
    std::condition_variable finished;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // finish has normally cleaned up the handle and set it to null; it is still set here when
        // the transfer never reached finish. The header list goes last, since curl uses it without
        // copying it.
        if (easy) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
    }

    // A C callback: nothing may be thrown through libcurl. Returning less than was handed in
    // ends the transfer with a write error.
    static std::size_t receiveBody(char* data, std::size_t size, std::size_t count,
                                   void* context) noexcept {
        auto& transfer = *static_cast<Transfer*>(context);
        transfer.lastData = SteadyClock::now();
        const std::size_t length = size * count;
        // The body never grows past the limit, so the subtraction cannot wrap, whereas adding the
        // sizes could. With a limit of 100 and 90 bytes held, a chunk of 10 is taken and one of 11
        // is refused.
        if (length > transfer.maxBodyBytes - transfer.body.size()) {
            transfer.bodyRefused = true;
            return 0;
        }
        try {
            transfer.body.insert(transfer.body.end(), data, data + length);
        } catch (...) {
            transfer.bodyRefused = true;
            return 0;
        }
        return length;
    }

    // Header bytes count as activity, so a server that sends its headers slowly does not run into
    // the idle limit. The text itself is dropped here; responseOf reads the parsed fields at the
    // end.
    static std::size_t receiveHeader(char*, std::size_t size, std::size_t count,
                                     void* context) noexcept {
        static_cast<Transfer*>(context)->lastData = SteadyClock::now();
        return size * count;
    }

    // Called once, after done, as it moves the body and response out. The order of the tests
    // matters: a cancelled or idle transfer also carries a curl error code, which must not hide
    // the real reason.
    Reply takeReply() {
        switch (end) {
        case TransferEnd::cancelled:
            throw CancellationError();
        case TransferEnd::idle:
            throw URLError(URLError::timedOut, "No data arrived within the time-out");
        case TransferEnd::completed:
            break;
        }
        // Tested before the curl result, because a refused body ends as a write error, which
        // urlErrorCode would turn into unknown.
        if (bodyRefused) {
            body = {};
            throw WeatherError::decoding("a response larger than " +
                                         DecimalText::integer(maxBodyBytes / (1024 * 1024)) +
                                         " MiB");
        }
        if (result != CURLE_OK) {
            // curl may leave the buffer empty for some failures; the general text for the code is
            // used then.
            throw URLError(urlErrorCode(result, osErrno),
                           errorText[0] != '\0' ? errorText : curl_easy_strerror(result));
        }
        return Reply{std::move(body), std::move(response)};
    }
};

// The worker uses the multi handle and the lists as soon as it starts, so worker_ must stay the
// last member declared: members are initialised in that order.
CurlTransport::CurlTransport(double idleTimeout, double totalTimeout, std::size_t maxBodyBytes,
                             std::string caBundle)
    : idleTimeout_(steadyDuration(idleTimeout)),
      totalTimeout_(std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::duration<double>(totalTimeout))),
      maxBodyBytes_(maxBodyBytes), caBundle_(std::move(caBundle)), multi_(makeMultiHandle()),
      worker_([this](std::stop_token stop) { run(stop); }) {}

CurlTransport::~CurlTransport() {
    worker_.request_stop();
    // The worker may be sleeping in its poll, where it does not see the stop request; the wake-up
    // ends that sleep. The join must come before the cleanup, since the worker uses the multi
    // handle until it returns.
    curl_multi_wakeup(multi_);
    worker_.join();
    curl_multi_cleanup(multi_);
}

std::string CurlTransport::systemCABundle() {
    initializeCurl();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(),
                                                                   &curl_easy_cleanup);
    // The path belongs to the easy handle, so it is copied into the result before that handle is
    // released. The error_code overload makes a missing or unreadable path count as no file
    // instead of throwing.
    char* bundle = nullptr;
    if (!easy || curl_easy_getinfo(easy.get(), CURLINFO_CAINFO, &bundle) != CURLE_OK || !bundle) {
        return {};
    }
    std::error_code ignored;
    return std::filesystem::is_regular_file(bundle, ignored) ? std::string(bundle) : std::string();
}

HTTPTransport::Reply CurlTransport::send(const HTTPRequest& request, std::stop_token stop) {
    CancellationError::throwIfRequested(stop);
    requireHTTPScheme(request.url);
    auto transfer = makeTransfer(request);
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(transfer);
    }
    curl_multi_wakeup(multi_);
    {
        // Registered before the lock is taken: if stop was already requested, the callback runs
        // right here and locks the mutex itself. On leaving, the lock is released before the
        // callback is destroyed, which may wait for a callback still running on another thread.
        // Cancelling does not end the wait directly; the worker does, through done.
        std::stop_callback cancel(stop, [this, &transfer] { requestCancel(*transfer); });
        std::unique_lock lock(mutex_);
        transfer->finished.wait(lock, [&transfer] { return transfer->done; });
    }
    return transfer->takeReply();
}

std::shared_ptr<CurlTransport::Transfer>
CurlTransport::makeTransfer(const HTTPRequest& request) const {
    auto transfer = std::make_shared<Transfer>();
    CURL* easy = transfer->easy;
    if (!easy) {
        throw std::bad_alloc();
    }
    for (const auto& [name, value] : request.headerFields) {
        transfer->headers = curl_slist_append(transfer->headers, headerLine(name, value).c_str());
    }
    transfer->maxBodyBytes = maxBodyBytes_;
    // The shorter limit wins: with 20 seconds configured, a request asking for 60 gets 20 and one
    // asking for 5 gets 5. A negative interval counts as zero.
    transfer->idleLimit =
        std::min(idleTimeout_, steadyDuration(std::max(request.timeoutInterval, 0.0)));

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundle_.empty()) {
        // Debian's libcurl names a CA folder besides the bundle, and while a folder is named
        // curl keeps no CA store: it would read the whole bundle again for every connection.
        // With the bundle alone, the multi handle reads it once and keeps the store.
        curl_easy_setopt(easy, CURLOPT_CAINFO, caBundle_.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""); // every encoding curl can decode
    // curl measures this from the start of the transfer, redirects included, and reads 0 as no
    // limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout_.count()));
    // Keeps curl from using signals for its time-outs, which is not sound in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Removing a transfer that is still resolving a name must not wait for the resolver.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::receiveBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::receiveHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    return transfer;
}

void CurlTransport::requestCancel(Transfer& transfer) {
    {
        std::lock_guard lock(mutex_);
        transfer.cancelRequested = true;
    }
    // Wakes the worker after the lock is released, so it can take the mutex without waiting for
    // this thread.
    curl_multi_wakeup(multi_);
}

// Completed transfers are collected before idle ones, so a transfer that ended in this pass is not
// reported as timed out. A wake-up sent while the loop is busy is not lost: curl makes the next
// poll return at once.
void CurlTransport::run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        admitNewAndCancelled();
        int running = 0;
        curl_multi_perform(multi_, &running);
        finishCompleted();
        finishIdle();
        curl_multi_poll(multi_, nullptr, 0, pollTimeoutMilliseconds(), nullptr);
    }
}

void CurlTransport::admitNewAndCancelled() {
    // The lists are sorted under the lock and handled after it is released, because finish takes
    // the same mutex, which cannot be locked twice by one thread.
    std::vector<std::shared_ptr<Transfer>> arrived;
    std::vector<std::shared_ptr<Transfer>> cancelled;
    {
        std::lock_guard lock(mutex_);
        for (auto& transfer : incoming_) {
            (transfer->cancelRequested ? cancelled : arrived).push_back(std::move(transfer));
        }
        incoming_.clear();
        for (const auto& transfer : active_) {
            if (transfer->cancelRequested) {
                cancelled.push_back(transfer);
            }
        }
    }
    const auto now = SteadyClock::now();
    for (auto& transfer : arrived) {
        // The idle clock starts when the worker takes the transfer up, so time spent in the queue
        // does not count.
        transfer->lastData = now;
        if (curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
            finish(transfer, TransferEnd::completed, CURLE_FAILED_INIT);
            continue;
        }
        active_.push_back(transfer);
    }
    for (auto& transfer : cancelled) {
        finish(transfer, TransferEnd::cancelled, CURLE_ABORTED_BY_CALLBACK);
    }
}

void CurlTransport::finishCompleted() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // Both values are copied out first, because the message is no longer valid once finish
        // removes the handle.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        const auto found =
            std::find_if(active_.begin(), active_.end(),
                         [easy](const auto& transfer) { return transfer->easy == easy; });
        if (found != active_.end()) {
            finish(*found, TransferEnd::completed, result);
        }
    }
}

void CurlTransport::finishIdle() {
    const auto now = SteadyClock::now();
    // Gathered first because finish erases from active_, which would invalidate the loop over it.
    std::vector<std::shared_ptr<Transfer>> expired;
    for (const auto& transfer : active_) {
        if (now - transfer->lastData >= transfer->idleLimit) {
            expired.push_back(transfer);
        }
    }
    for (auto& transfer : expired) {
        finish(transfer, TransferEnd::idle, CURLE_OPERATION_TIMEDOUT);
    }
}

// Takes the pointer by value: finishCompleted passes an element of active_, and the erase below
// would otherwise destroy the very reference in use.
void CurlTransport::finish(std::shared_ptr<Transfer> transfer, TransferEnd end, CURLcode result) {
    curl_multi_remove_handle(multi_, transfer->easy);
    std::erase(active_, transfer);
    transfer->end = end;
    transfer->result = result;
    // Status, headers and error number are read while the handle exists. Clearing easy afterwards
    // keeps the destructor from freeing it again.
    if (end == TransferEnd::completed && result == CURLE_OK) {
        transfer->response = responseOf(transfer->easy);
    }
    curl_easy_getinfo(transfer->easy, CURLINFO_OS_ERRNO, &transfer->osErrno);
    curl_easy_cleanup(transfer->easy);
    transfer->easy = nullptr;
    // Setting done is the last step, as the sender may read all other fields without the lock once
    // it sees it.
    std::lock_guard lock(mutex_);
    transfer->done = true;
    transfer->finished.notify_all();
}

int CurlTransport::pollTimeoutMilliseconds() const {
    const auto now = SteadyClock::now();
    auto wait = longestPoll;
    for (const auto& transfer : active_) {
        // Rounded up, since 0.4 ms cut to 0 would make the loop spin until the deadline. With a 20
        // s limit and data 19.7 s ago the wait is 300 ms; after 5 s it is the full second. A
        // deadline already passed gives 0.
        wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(
                                  transfer->lastData + transfer->idleLimit - now));
    }
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
}

} // namespace velmora

#include "driver/batch.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "driver/reports.h"
#include "io/ascii.h"
#include "io/output_sink.h"
#include "io/text_reader.h"
#include "render/page_converter.h"

namespace sulvaro {
namespace {

namespace fs = std::filesystem;

// The signals that end a batch as Ctrl-C does: the pages being converted
// are abandoned and their temporary files removed.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Raised by one of them; the signal that raised it.
std::atomic<bool> stop_requested{false};
volatile std::sig_atomic_t stop_signal = 0;

extern "C" void on_stop_signal(int signal) {
  stop_signal = signal;
  stop_requested.store(true);
}

// Interrupts a worker's blocking read or open, so that it sees the stop.
extern "C" void on_wake(int) {}

struct Job {
  std::string input, output;
  uintmax_t size;
};

// The batch's reports on standard error, under a lock, and the progress
// line when standard error is a terminal.
class Reporter {
 public:
  explicit Reporter(bool progress) : progress_(progress) {}

  void error(const std::string& what, int error_number) {
    std::lock_guard<std::mutex> lock(mutex_);
    write_line(error_line("sulvaro: " + what, error_number));
  }
  // An output folder that cannot be written: said once, however many
  // pages were to go there.
  void folder_error(const std::string& folder, int error_number) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failed_folders_.insert(folder).second)
      write_line(error_line("sulvaro: " + folder, error_number));
  }
  void message(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    write_line(text);
  }

  // Draws "sulvaro: 12/400 files, 80.5 MB/s, 0:07 left" over the last.
  void progress(size_t done, size_t total, uintmax_t bytes_done, uintmax_t bytes_total,
                double seconds) {
    if (!progress_) return;
    const double rate = seconds > 0 ? bytes_done / seconds : 0;
    char text[160];
    const int left =
        rate > 0 ? static_cast<int>(std::lround((bytes_total - bytes_done) / rate)) : 0;
    std::snprintf(text, sizeof text,
                  "\rsulvaro: %zu/%zu files, %.1f MB/s, %d:%02d left\x1b[K", done, total,
                  rate / 1e6, left / 60, left % 60);
    std::lock_guard<std::mutex> lock(mutex_);
    line_ = text;
    std::fputs(text, stderr);
  }

  // Takes the progress line away for good; on a terminal, a summary
  // takes its place: "sulvaro: converted 600 pages, 2.1 GB, in 14 s;
  // 2 failed".
  void finish(size_t done, size_t failed, size_t up_to_date, uintmax_t bytes,
              double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!line_.empty()) std::fputs("\r\x1b[K", stderr);
    line_.clear();
    if (!progress_) return;
    char size[32];
    if (bytes >= 1000000000) {
      std::snprintf(size, sizeof size, "%.1f GB", bytes / 1e9);
    } else {
      std::snprintf(size, sizeof size, "%.1f MB", bytes / 1e6);
    }
    std::string summary = "sulvaro: converted " + std::to_string(done) +
                          (done == 1 ? " page, " : " pages, ") + size + ", in " +
                          std::to_string(std::lround(seconds)) + " s";
    if (failed > 0) summary += "; " + std::to_string(failed) + " failed";
    if (up_to_date > 0) summary += "; " + std::to_string(up_to_date) + " up to date";
    write_line(summary);
  }

 private:
  void write_line(const std::string& text) {
    std::string out = (line_.empty() ? "" : "\r\x1b[K") + text + "\n" + line_;
    std::fwrite(out.data(), 1, out.size(), stderr);
  }

  std::mutex mutex_;
  std::set<std::string> failed_folders_;
  const bool progress_;
  std::string line_;  // the progress line on the terminal, or empty
};

bool is_page(const fs::path& path, const std::vector<std::string>& suffixes) {
  const std::string name = ascii::lower(path.filename().string());
  return std::any_of(suffixes.begin(), suffixes.end(), [&](const std::string& suffix) {
    return name.ends_with(ascii::lower(suffix));
  });
}

// The pages under `top`, sorted.  Every folder is read on its own: one
// that cannot be is reported by its own path (the status becomes 1) and
// the others go on.  Links to files are pages like files; links to
// folders are not walked into (a folder named on the command line is);
// a link to nothing or in a loop with a page's name is reported.  The output folder,
// when it is inside, is passed over.
std::vector<fs::path> pages_under(const fs::path& top, const Options& options,
                                  Reporter& reporter, int& status) {
  std::vector<fs::path> pages, folders{top};
  while (!folders.empty()) {
    const fs::path folder = folders.back();
    folders.pop_back();
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
      const fs::directory_entry& entry = *it;
      std::error_code ignored;
      const bool link = entry.is_symlink(ignored);
      if (entry.is_directory(ignored)) {
        if (!link && !fs::equivalent(entry.path(), options.output_folder, ignored))
          folders.push_back(entry.path());
      } else if (!is_page(entry.path(), options.suffixes)) {
        continue;
      } else if (entry.is_regular_file(ignored)) {
        pages.push_back(entry.path());
      } else if (link && !entry.exists(ignored)) {
        struct stat info;
        const bool loop = ::stat(entry.path().c_str(), &info) != 0 && errno == ELOOP;
        reporter.message("sulvaro: " + entry.path().string() +
                         (loop ? ": a link in a loop (" : ": a link to nothing (") +
                         fs::read_symlink(entry.path(), ignored).string() + ")");
        status = 1;
      }
    }
    if (error) {
      reporter.error(folder.string(), error.value());
      status = 1;
    }
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

// The pages of the batch and where each goes.  Inputs that cannot be
// used are reported, and make the status 1.
std::vector<Job> plan(const Options& options, Reporter& reporter, int& status) {
  const fs::path out_folder = options.output_folder;
  std::vector<Job> jobs;
  auto add = [&](const fs::path& input, const fs::path& output) {
    std::error_code error;
    uintmax_t size = fs::file_size(input, error);
    jobs.push_back({input.string(), output.string(), error ? 0 : size});
  };
  for (const std::string& argument : options.inputs) {
    struct stat info;
    if (::stat(argument.c_str(), &info) != 0) {
      reporter.error(argument, errno);
      status = 1;
      continue;
    }
    if (!S_ISDIR(info.st_mode)) {
      add(argument, out_folder / fs::path(argument).filename());
      continue;
    }
    for (const fs::path& page : pages_under(argument, options, reporter, status))
      add(page, out_folder / page.lexically_relative(argument));
  }

  // One output for each page, and none over its own input.
  std::map<std::string, std::string> input_of;
  std::vector<Job> kept;
  for (Job& job : jobs) {
    std::error_code error;
    std::string normal = fs::path(job.output).lexically_normal().string();
    if (auto [it, added] = input_of.emplace(normal, job.input); !added) {
      reporter.message("sulvaro: " + job.input + ": its output " + job.output +
                       " is also the output of " + it->second);
      status = 1;
    } else if (fs::equivalent(job.input, job.output, error)) {
      reporter.message("sulvaro: " + job.input + ": is its own output");
      status = 1;
    } else {
      kept.push_back(std::move(job));
    }
  }
  return kept;
}

// Temporary files are named ".NAME.sulvaro-HOST-PID.XXXXXX": a later run
// on the same host can tell the ones whose run has ended.
const char kTempMark[] = ".sulvaro-";

std::string host_name() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "host";
  std::string host = name;
  std::replace(host.begin(), host.end(), '/', '_');
  return host;
}

// ".sulvaro-HOST-PID" of this run, found once.
const std::string& this_run_mark() {
  static const std::string mark =
      kTempMark + host_name() + "-" + std::to_string(::getpid());
  return mark;
}

// The PID of the run on `host` that made the temporary file `name`, or 0
// when `name` is no such file's; `page` is set to the name of the page it
// was to become.
pid_t temp_file_pid(const std::string& name, const std::string& host, std::string& page) {
  // From the end: six letters or digits from mkstemp(), '.', the PID,
  // '-', the host, the mark, the page's name, and a '.' in front.
  const size_t size = name.size();
  if (size < 8 || name[0] != '.' || name[size - 7] != '.') return 0;
  if (!std::all_of(name.end() - 6, name.end(),
                   [](char c) { return ascii::is_letter(c) || ascii::is_digit(c); }))
    return 0;
  const size_t dash = name.rfind('-', size - 8);
  if (dash == std::string::npos || dash + 1 == size - 7) return 0;
  pid_t pid = 0;
  for (size_t i = dash + 1; i < size - 7; ++i) {
    if (!ascii::is_digit(name[i]) || pid > 100000000) return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  const std::string tail = kTempMark + host;
  if (dash < tail.size() + 2 || name.compare(dash - tail.size(), tail.size(), tail) != 0)
    return 0;
  page = name.substr(1, dash - tail.size() - 1);
  return pid;
}

// Removes the temporary files that runs which ended before finishing left
// beside the outputs of `jobs`, and says so: files named as this host's
// runs name the temporary files of those very outputs, owned by this
// user, whose PID names no running process.  Nothing else is touched,
// however like one its name looks.
void remove_leftovers(const std::vector<Job>& jobs, Reporter& reporter) {
  std::set<fs::path> outputs, folders;
  for (const Job& job : jobs) {
    outputs.insert(job.output);
    folders.insert(fs::path(job.output).parent_path());
  }
  const std::string host = host_name();
  for (const fs::path& folder : folders) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
      const std::string name = it->path().filename().string();
      std::string page;
      const pid_t pid = temp_file_pid(name, host, page);
      struct stat info;
      if (pid <= 0 || !outputs.contains(folder / page) ||
          ::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
          info.st_uid != ::getuid() || ::kill(pid, 0) == 0 || errno != ESRCH)
        continue;
      if (::unlink(it->path().c_str()) == 0)
        reporter.message("sulvaro: " + it->path().string() +
                         ": removed, left by a run that did not finish");
    }
  }
}

// With --update: whether `job`'s output is newer than its page and than
// `newest_config`.
bool up_to_date(const Job& job, fs::file_time_type newest_config) {
  std::error_code error;
  const fs::file_time_type output = fs::last_write_time(job.output, error);
  if (error) return false;
  const fs::file_time_type input = fs::last_write_time(job.input, error);
  // Equal times count as changed: a page rewritten within the file
  // system's timestamp granularity of its output has its time.
  return !error && output > input && output > newest_config;
}

// Leaves out of `jobs` the pages that are up to date; returns how many.
size_t drop_up_to_date(std::vector<Job>& jobs, fs::file_time_type newest_config) {
  return std::erase_if(jobs,
                       [&](const Job& job) { return up_to_date(job, newest_config); });
}

// The time the newest of `files` was changed; the newest possible when
// one cannot be looked at.
fs::file_time_type newest_of(const std::vector<std::string>& files) {
  fs::file_time_type newest = fs::file_time_type::min();
  for (const std::string& file : files) {
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(file, error);
    if (error) return fs::file_time_type::max();
    newest = std::max(newest, time);
  }
  return newest;
}

// Puts the page and its name on the disk: with --sync.
int sync_file(std::FILE* file) {
  return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0 ? 0 : errno;
}

int sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

// What a page's conversion came to.
enum class PageResult { kDone, kFailed, kStopped };

// A new temporary file beside `output`, its folders made as needed, its
// name in `temp`; nullptr after reporting why there is none.
std::FILE* make_temp_file(const fs::path& output, mode_t file_mode, std::string& temp,
                          Reporter& reporter) {
  std::error_code error;
  fs::create_directories(output.parent_path(), error);
  const std::string name = "." + output.filename().string() + this_run_mark() + ".XXXXXX";
  temp = (output.parent_path() / name).string();
  const int fd = error ? -1 : ::mkstemp(temp.data());
  if (fd < 0) {
    reporter.folder_error(output.parent_path().string(), error ? error.value() : errno);
    return nullptr;
  }
  ::fchmod(fd, file_mode);
  return ::fdopen(fd, "wb");
}

// Gives the complete temporary file `temp` its name `output`, on the
// disk with --sync; false after reporting a failure.
bool give_name(const std::string& temp, const fs::path& output, bool sync,
               Reporter& reporter, int& rename_error) {
  if (std::rename(temp.c_str(), output.c_str()) != 0) {
    rename_error = errno;
    return false;
  }
  const int sync_error = sync ? sync_folder(output.parent_path()) : 0;
  if (sync_error != 0) reporter.error(output.parent_path().string(), sync_error);
  return sync_error == 0;
}

// Converts one page into a temporary file beside its output, and renames
// that into place when complete.
PageResult convert_page(PageConverter& converter, const Job& job, Reporter& reporter,
                        mode_t file_mode, const Options& options) {
  auto stopped_or = [&](PageResult result) {
    return stop_requested.load() ? PageResult::kStopped : result;
  };
  std::FILE* input = std::fopen(job.input.c_str(), "rb");
  if (input == nullptr) {
    int error_number = errno;
    if (stop_requested.load()) return PageResult::kStopped;
    reporter.error(job.input, error_number);
    return PageResult::kFailed;
  }
  const fs::path output = job.output;
  std::string temp;
  std::FILE* temp_file = make_temp_file(output, file_mode, temp, reporter);
  if (temp_file == nullptr) {
    std::fclose(input);
    return PageResult::kFailed;
  }
  ConvertStatus status;
  int write_error = 0;
  TextReader in(input);
  {
    OutputSink out(temp_file);
    status = converter.convert(in, out);
    write_error = out.error();
  }
  const int read_error = in.error();
  if (!options.quiet)
    for (const std::string& line : page_warnings(job.input, converter, in))
      reporter.message(line);
  std::fclose(input);
  if (options.sync && status == ConvertStatus::kOk && write_error == 0)
    write_error = sync_file(temp_file);
  if (std::fclose(temp_file) != 0 && write_error == 0) write_error = errno;
  int rename_error = 0;
  if (status == ConvertStatus::kOk && write_error == 0) {
    if (give_name(temp, output, options.sync, reporter, rename_error))
      return PageResult::kDone;
    if (rename_error == 0) return PageResult::kFailed;  // named, not on the disk
  }
  std::remove(temp.c_str());
  if (status == ConvertStatus::kStopped || stop_requested.load())
    return PageResult::kStopped;
  if (status == ConvertStatus::kReadError) {
    reporter.error(job.input, read_error);
  } else if (status == ConvertStatus::kTextFault) {
    reporter.message(fault_message(job.input, *converter.fault()));
  } else {
    reporter.error(job.output, write_error != 0 ? write_error : rename_error);
  }
  return stopped_or(PageResult::kFailed);
}

void set_handler(int signal, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: blocking reads return EINTR
  sigaction(signal, &action, nullptr);
}

// Takes the stop signals, and SIGUSR1 that wakes a worker; returns the
// set of the stop signals.
sigset_t take_stop_signals() {
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  for (int signal : kStopSignals) {
    set_handler(signal, on_stop_signal);
    sigaddset(&stop_signals, signal);
  }
  set_handler(SIGUSR1, on_wake);
  return stop_signals;
}

}  // namespace

int run_batch(const Conversion& conversion, const Options& options) {
  Reporter reporter(::isatty(STDERR_FILENO) == 1);
  int status = 0;
  std::vector<Job> jobs = plan(options, reporter, status);
  remove_leftovers(jobs, reporter);
  const size_t up_to_date_pages =
      options.update ? drop_up_to_date(jobs, newest_of(conversion.config_files)) : 0;
  uintmax_t total_bytes = 0;
  for (const Job& job : jobs) total_bytes += job.size;

  const mode_t mask = ::umask(0);
  ::umask(mask);
  const mode_t file_mode = 0666 & ~mask;

  const sigset_t stop_signals = take_stop_signals();

  std::atomic<size_t> next{0}, done{0}, failed{0};
  std::atomic<uintmax_t> bytes_done{0};
  size_t running = 0;  // workers not yet back, under `mutex`
  std::mutex mutex;
  std::condition_variable finished;
  auto work = [&] {
    const std::unique_ptr<PageConverter> made = conversion.make_converter();
    PageConverter& converter = *made;
    converter.set_stop_flag(&stop_requested);
    for (size_t i; !stop_requested.load() && (i = next++) < jobs.size();) {
      PageResult result = convert_page(converter, jobs[i], reporter, file_mode, options);
      if (result == PageResult::kStopped) break;
      ++(result == PageResult::kDone ? done : failed);
      bytes_done += jobs[i].size;
    }
    std::lock_guard<std::mutex> lock(mutex);
    --running;
    finished.notify_all();
  };
  const size_t threads = std::min<size_t>(
      options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency()),
      std::max<size_t>(jobs.size(), 1));

  // The workers take the signals; this thread waits and draws progress.
  std::vector<std::thread> workers;
  running = threads;  // before any worker can take one off
  for (size_t t = 0; t < threads; ++t) workers.emplace_back(work);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  const auto start = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> lock(mutex);
  while (running > 0) {
    finished.wait_for(lock, std::chrono::milliseconds(100));
    if (running == 0) break;
    if (stop_requested.load()) {
      // Wake workers blocked in a read, until every one is back.
      for (std::thread& worker : workers) pthread_kill(worker.native_handle(), SIGUSR1);
      continue;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    reporter.progress(done + failed, jobs.size(), bytes_done, total_bytes, seconds);
  }
  lock.unlock();
  for (std::thread& worker : workers) worker.join();
  reporter.finish(
      done, failed, up_to_date_pages, bytes_done,
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  pthread_sigmask(SIG_UNBLOCK, &stop_signals, nullptr);

  if (stop_requested.load()) {
    reporter.message("sulvaro: interrupted: " + std::to_string(done.load()) + " of " +
                     std::to_string(jobs.size()) + " pages converted");
    const int signal = stop_signal;
    set_handler(signal, SIG_DFL);
    std::raise(signal);
  }
  return failed > 0 ? 1 : status;
}

}  // namespace sulvaro

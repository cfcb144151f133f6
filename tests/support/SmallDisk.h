#pragma once
// A small file system of a test's own (a tmpfs mounted on a temporary folder), which the test fills
// but a few bytes and frees again: a server whose data lies on it meets a full disk as a site's
// server does. Mounting needs root (the CI runs as root); where it is refused, mounted() is false
// and failure() says why. Unmounted when it goes (after the server on it was stopped).
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace circ::test {

class SmallDisk {
 public:
  explicit SmallDisk(int megabytes) {
    if (!dir_.isValid()) {
      failure_ = "no temporary folder";
      return;
    }
    const QByteArray options = "size=" + QByteArray::number(megabytes) + "m,mode=0700";
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
      failure_ = QString("mounting a file system of %1 MB was refused: %2").arg(megabytes).arg(std::strerror(errno));
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const QString& failure() const { return failure_; }
  QString path() const { return dir_.path(); }

  // Bytes free on it now.
  qint64 available() const {
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(dir_.path()).constData(), &s) != 0) return -1;
    return qint64(s.f_bavail) * qint64(s.f_frsize);
  }
  // Takes all but `leaveBytes` of its free room with a file of its own (true once done).
  bool fill(qint64 leaveBytes) {
    const qint64 take = available() - leaveBytes;
    if (take <= 0) return true;
    const QByteArray name = QFile::encodeName(filler());
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return false;
    struct stat st {};
    ::fstat(fd, &st);
    const bool ok = ::posix_fallocate(fd, st.st_size, take) == 0;
    ::close(fd);
    return ok;
  }
  // Gives back what fill took.
  void free() { QFile::remove(filler()); }

 private:
  QString filler() const { return dir_.filePath("filler"); }

  QTemporaryDir dir_;
  bool mounted_ = false;
  QString failure_;
};

}  // namespace circ::test

#include "FusePowerGate.h"

#include <fuse_lowlevel.h>

#include <cerrno>
#include <string>

#include "FuseFileSystem.h"
#include "FusePowerCut.h"

namespace TestSupport {

namespace {

using Kind = FusePowerOperation::Kind;

const fuse_lowlevel_ops* ungatedOperations = nullptr;

FuseFileSystem& gatedFileSystem(fuse_req_t req) { return *static_cast<FuseFileSystem*>(fuse_req_userdata(req)); }

// The path of a node the kernel names (and of `name` in it), for the record of counted operations.
std::string gatedPath(fuse_req_t req, fuse_ino_t ino, const char* name = nullptr) {
  FuseFileSystem& fs = gatedFileSystem(req);
  FuseFileSystem::Node* node = fs.node(ino);
  if (node == nullptr) return name != nullptr ? name : "";
  return fs.powerCut()->relativePath(node->fd, name);
}

// Whether the operation may go on; a refused one has been answered with EIO.
bool powerAdmits(fuse_req_t req) {
  FusePowerCut* power = gatedFileSystem(req).powerCut();
  if (power == nullptr || power->admit()) return true;
  fuse_reply_err(req, EIO);
  return false;
}

bool powerAdmits(fuse_req_t req, Kind kind, fuse_ino_t ino, const char* name = nullptr) {
  FusePowerCut* power = gatedFileSystem(req).powerCut();
  if (power == nullptr || power->admit({kind, gatedPath(req, ino, name)})) return true;
  fuse_reply_err(req, EIO);
  return false;
}

// Any operation that only needs the power on.
template <typename Function>
struct PowerGated;
template <typename... Args>
struct PowerGated<void (*)(fuse_req_t, Args...)> {
  template <void (*fuse_lowlevel_ops::*Member)(fuse_req_t, Args...)>
  static void call(fuse_req_t req, Args... args) {
    if (powerAdmits(req)) (ungatedOperations->*Member)(req, args...);
  }
};

template <typename Function, Function fuse_lowlevel_ops::*Member>
void gateOperation(fuse_lowlevel_ops& ops) {
  if (ops.*Member != nullptr) ops.*Member = &PowerGated<Function>::template call<Member>;
}

void gatedMkdir(fuse_req_t req, fuse_ino_t parent, const char* name, mode_t mode) {
  if (powerAdmits(req, Kind::mkdir, parent, name)) ungatedOperations->mkdir(req, parent, name, mode);
}

void gatedUnlink(fuse_req_t req, fuse_ino_t parent, const char* name) {
  if (powerAdmits(req, Kind::unlink, parent, name)) ungatedOperations->unlink(req, parent, name);
}

void gatedRmdir(fuse_req_t req, fuse_ino_t parent, const char* name) {
  if (powerAdmits(req, Kind::rmdir, parent, name)) ungatedOperations->rmdir(req, parent, name);
}

void gatedRename(fuse_req_t req, fuse_ino_t parent, const char* name, fuse_ino_t newParent, const char* newName,
                 unsigned int flags) {
  FusePowerCut* power = gatedFileSystem(req).powerCut();
  if (power != nullptr &&
      !power->admit({Kind::rename, gatedPath(req, parent, name), gatedPath(req, newParent, newName)})) {
    fuse_reply_err(req, EIO);
    return;
  }
  ungatedOperations->rename(req, parent, name, newParent, newName, flags);
}

void gatedCreate(fuse_req_t req, fuse_ino_t parent, const char* name, mode_t mode, fuse_file_info* fi) {
  if (powerAdmits(req, Kind::create, parent, name)) ungatedOperations->create(req, parent, name, mode, fi);
}

void gatedWrite(fuse_req_t req, fuse_ino_t ino, const char* data, size_t size, off_t offset, fuse_file_info* fi) {
  if (powerAdmits(req, Kind::write, ino)) ungatedOperations->write(req, ino, data, size, offset, fi);
}

void gatedSetattr(fuse_req_t req, fuse_ino_t ino, struct stat* attr, int valid, fuse_file_info* fi) {
  if (powerAdmits(req, Kind::setattr, ino)) ungatedOperations->setattr(req, ino, attr, valid, fi);
}

// A synchronisation the faults do not fail is recorded as durable and answered here: what is
// durable is kept by the power cut, not by the backing disk. Returns false when the file system's
// own operation is to answer it (no power cut attached, or a fault fails it).
bool synchronisedByPowerCut(fuse_req_t req, fuse_ino_t ino, bool folder) {
  FuseFileSystem& fs = gatedFileSystem(req);
  FusePowerCut* power = fs.powerCut();
  if (power == nullptr) return false;
  if (!powerAdmits(req, folder ? Kind::fsyncdir : Kind::fsync, ino)) return true;
  FuseFileSystem::Node* node = fs.node(ino);
  if (node == nullptr || fs.descriptorErrno(node->identity) != 0 ||
      (folder ? fs.failsFolderFsync() : fs.failsFileFsync()))
    return false;
  if (folder)
    power->folderSynchronised(node->fd);
  else
    power->fileSynchronised(node->fd);
  fuse_reply_err(req, 0);
  return true;
}

void gatedFsync(fuse_req_t req, fuse_ino_t ino, int dataOnly, fuse_file_info* fi) {
  if (!synchronisedByPowerCut(req, ino, false)) ungatedOperations->fsync(req, ino, dataOnly, fi);
}

void gatedFsyncdir(fuse_req_t req, fuse_ino_t ino, int dataOnly, fuse_file_info* fi) {
  if (!synchronisedByPowerCut(req, ino, true)) ungatedOperations->fsyncdir(req, ino, dataOnly, fi);
}

}  // namespace

fuse_lowlevel_ops gatedByPowerCut(const fuse_lowlevel_ops& operations) {
  ungatedOperations = &operations;
  fuse_lowlevel_ops ops = operations;
  // forget, forget_multi, release and releasedir stay as they are: the kernel lets go of what it
  // held whether the disk answers or not.
  gateOperation<decltype(ops.lookup), &fuse_lowlevel_ops::lookup>(ops);
  gateOperation<decltype(ops.getattr), &fuse_lowlevel_ops::getattr>(ops);
  gateOperation<decltype(ops.readlink), &fuse_lowlevel_ops::readlink>(ops);
  gateOperation<decltype(ops.symlink), &fuse_lowlevel_ops::symlink>(ops);
  gateOperation<decltype(ops.open), &fuse_lowlevel_ops::open>(ops);
  gateOperation<decltype(ops.read), &fuse_lowlevel_ops::read>(ops);
  gateOperation<decltype(ops.flush), &fuse_lowlevel_ops::flush>(ops);
  gateOperation<decltype(ops.opendir), &fuse_lowlevel_ops::opendir>(ops);
  gateOperation<decltype(ops.readdir), &fuse_lowlevel_ops::readdir>(ops);
  gateOperation<decltype(ops.statfs), &fuse_lowlevel_ops::statfs>(ops);
  if (ops.mkdir) ops.mkdir = gatedMkdir;
  if (ops.unlink) ops.unlink = gatedUnlink;
  if (ops.rmdir) ops.rmdir = gatedRmdir;
  if (ops.rename) ops.rename = gatedRename;
  if (ops.create) ops.create = gatedCreate;
  if (ops.write) ops.write = gatedWrite;
  if (ops.setattr) ops.setattr = gatedSetattr;
  if (ops.fsync) ops.fsync = gatedFsync;
  if (ops.fsyncdir) ops.fsyncdir = gatedFsyncdir;
  return ops;
}

}  // namespace TestSupport

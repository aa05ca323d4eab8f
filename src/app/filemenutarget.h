#pragma once

namespace vkt {

// A page that answers File > Open and File > Save while it is the shown page.
class FileMenuTarget {
 public:
  virtual ~FileMenuTarget() = default;
  virtual void fileOpen() {}
  virtual void fileSave() {}
};

}  // namespace vkt

// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

// A real ext4 file system in an image file, loop-mounted on a folder for as long as the object
// lives, with a journal that commits by itself only every ten minutes: what is on the image is
// only what the program made the disk keep. powerCut() copies the image as it stands, which is
// what a disk holds when the power goes, and mounts the copy, which replays its journal as the
// next boot would. Only root can mount it, and only where the machine has loop devices.
class Ext4Image
{
public:
    Ext4Image(const QString& image, const QString& mountPoint);
    ~Ext4Image();
    Ext4Image(const Ext4Image&) = delete;
    Ext4Image& operator=(const Ext4Image&) = delete;

    bool isMounted() const { return mounted; }
    QString whyNot() const { return reason; }
    QString filePath(const QString& name) const;

    // The disk as a power cut would leave it now, mounted on mountPoint.
    std::unique_ptr<Ext4Image> powerCut(const QString& image, const QString& mountPoint) const;

    // Whether this machine could run such a test: root that may mount, loop devices and
    // mkfs.ext4.
    static bool machineCanMount();

private:
    struct Copy
    {
    };
    Ext4Image(Copy, const QString& image, const QString& mountPoint);
    void mount(const QString& options);

    QString image;
    QString path;
    bool mounted = false;
    QString reason;
};

/*
 * Creates, refills and deletes one GL texture object. create() checks its preconditions and hands
 * a new object to upload(), which makes the GL name and sets the size only once the pixels are
 * accepted. update() later overwrites the pixels in place. Both convert to premultiplied alpha on
 * a copy, leaving the caller's image unchanged.
 */
#include "engine/render/Texture.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/render/DriverAllocationScope.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/Image.h"

namespace engine {

Texture* Texture::create(const Image& image, const std::string& name) {
    if (!gl::isLoaded()) {
        ENGINE_LOG_ERROR("texture", "cannot make texture '%s' without a GL context", name.c_str());
        return nullptr;
    }
    if (image.empty()) {
        ENGINE_LOG_ERROR("texture", "cannot make texture '%s' from an empty image", name.c_str());
        return nullptr;
    }
    return finishCreate(new (std::nothrow) Texture(), [&](Texture* texture) {
        // Set before upload(), whose log lines print name_.
        texture->name_ = name;
        return texture->upload(image);
    });
}

Texture::~Texture() {
    // The name is 0 when upload() failed or never got one, so there is nothing to delete.
    if (glName_ != 0 && gl::isLoaded())
        gl::DeleteTextures(1, &glName_);
}

bool Texture::upload(const Image& source) {
    const Image* image = &source;
    // Declared outside the if because `image` may point at it until the upload is done.
    Image premultiplied;
    if (!source.premultiplied) {
        premultiplied = source;
        premultiplied.premultiplyAlpha();
        image = &premultiplied;
    }
    DriverAllocationScope driverAllocations;
    gl::GenTextures(1, &glName_);
    if (glName_ == 0) {
        ENGINE_LOG_ERROR("texture", "glGenTextures failed for '%s'", name_.c_str());
        return false;
    }
    gl::BindTexture(GL_TEXTURE_2D, glName_);
    // GL's default minifying filter expects mipmaps. Only level 0 is uploaded here, so without
    // this line the texture would be incomplete and would not sample properly.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Tells GL that rows follow each other without padding, whatever alignment was set earlier.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   image->rgba.data());
    GLenum error = gl::GetError();
    if (error != GL_NO_ERROR) {
        ENGINE_LOG_ERROR("texture", "uploading '%s' (%dx%d) failed with GL error 0x%x", name_.c_str(),
                         image->width, image->height, error);
        gl::DeleteTextures(1, &glName_);
        // Zeroed so that the destructor does not delete the same name a second time.
        glName_ = 0;
        return false;
    }
    width_ = image->width;
    height_ = image->height;
    return true;
}

bool Texture::update(const Image& source) {
    // The upload below reads width_ * height_ pixels from the image, so a smaller one would be
    // read past its end.
    if (source.width != width_ || source.height != height_) {
        ENGINE_LOG_ERROR("texture", "update of '%s' with a %dx%d image, texture is %dx%d", name_.c_str(),
                         source.width, source.height, width_, height_);
        return false;
    }
    if (!gl::isLoaded() || glName_ == 0)
        return false;
    Image image = source;
    image.premultiplyAlpha();
    gl::BindTexture(GL_TEXTURE_2D, glName_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Writes into the existing storage, so glName() stays the same and holders of this texture see
    // the new pixels.
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return true;
}

}  // namespace engine
